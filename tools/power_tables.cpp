// Writes src/compute/log_exp_tables.cpp, the power's kernel tables, from
// their definitions by MPFR:
//
//   power_tables > src/compute/log_exp_tables.cpp

#include <cstdio>

#include "kernel_tables.h"

namespace {

// Prints each entry as its high half, then its low half, in the order nearestFraction fills them.
// Zero padding keeps all 16 digits, so one half appears as 0x8000000000000000u,
// 0x0000000000000000u. The casts make the arguments match %llX whatever type std::uint64_t is.
void printTable(const char* name, const shuntcalc::detail::KernelTable& table) {
    std::printf("\nconst KernelTable %s = {{\n", name);
    for (const auto& entry : table) {
        std::printf("    {0x%016llXu, 0x%016llXu},\n", static_cast<unsigned long long>(entry.high),
                    static_cast<unsigned long long>(entry.low));
    }
    std::printf("}};\n");
}

}  // namespace

// Standard output is itself the source file, so anything else printed there would end up in the
// code. The tables must come between the opening and closing of the namespace.
int main() {
    const auto tables = shuntcalc::check::exactKernelTables();
    std::printf("// The power's kernel tables (compute/log_exp.h), each entry the nearest\n"
                "// 128-bit fraction of its value. Written by tools/power_tables from MPFR;\n"
                "// tools/extended_check compares them with it.\n\n"
                "#include \"compute/log_exp.h\"\n\n"
                "namespace shuntcalc::detail {\n");
    printTable("kLog2Coarse", tables.log2Coarse);
    printTable("kLog2Fine", tables.log2Fine);
    printTable("kExp2Coarse", tables.exp2Coarse);
    printTable("kExp2Fine", tables.exp2Fine);
    std::printf("\n}  // namespace shuntcalc::detail\n");
    return 0;
}
