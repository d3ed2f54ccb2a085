#include "cli/options.h"

namespace shuntcalc::cli {

const char* usageText() {
    return R"(Usage: shuntcalc                      (the interactive program)
       shuntcalc [OPTION]...          (one calculation)
       shuntcalc --batch FILE [OPTION]...

Sizes a current shunt of round wire or flat strip. With no arguments the
interactive program starts; with options it makes one calculation, or one
per row of a CSV file, and writes the results.

Inputs (each by its English name or the program's two-letter code; numbers
are read as the prompts read them: 12.5, .5, 1.5E-3, &H10):
  --resistance, --rh OHM     resistance of the shunt
  --current, --ih A          design current through the shunt
  --overheating, --th DEG    allowed overheating above the surroundings,
                             degrees C
  --thickness, --hh MM       thickness of a flat strip; 0 or none means
                             round wire
  --diameter, --dh MM        diameter of a round wire: the overheating is
                             computed
  --width, --wh MM           width of a strip (with --thickness): the
                             overheating is computed
  -m, --material CODE        cu copper, al aluminium, st steel, ni nichrome,
                             pr solder, and the shunt alloys manganin and
                             constantan (not on the interactive menu)
  --resistivity, --ro R      resistivity of a material of one's own, ohm*mm2/m
  --tempco PCT               its temperature coefficient, %/degree C
                             (default 0)
  --density G                its density, g/cm3, for the mass (none: no mass)
  --drop U                   instead of --rh: the meter's rated voltage drop,
                             in mV (75, 75mV or 0.075V), giving rh = U / ih
  --meter IM,RM              instead of --rh: extend a meter of full-scale
                             current IM (A) and resistance RM (ohm), giving
                             rh = IM*RM / (ih - IM); ih must exceed IM
                             (in a batch both serve the rows without a
                             resistance, at each row's current)

Any number input, and --drop, may be a list, 5,10,20, or a range
START:STOP:STEP that takes in both ends (--ih 5:20:5 is 5, 10, 15 and 20).
Several give every combination, the last one changing fastest, one row
each as --batch writes them (not with --batch), with the row's number from
1 in the line column. A comma separates values: 0,001 is refused, write
0.001.

The calculation follows from what is given: a diameter yields the
overheating, a width with a thickness yields the overheating, and otherwise
the wire (no thickness, or 0) or the strip is designed for the overheating.
--diameter cannot go with --thickness or --width, nor --overheating with
--diameter or --width, nor --material with --resistivity, --tempco or
--density. Each option is given once at most (a long name and its code are
one option), and a value cannot be empty.

Besides the figures of the results screen, the output gives the power (W),
the voltage drop (mV) and the current density (A/mm2) at the design current,
and the mass (g) when the material has a density. Every JSON object begins
with "schema": 1, the version of its keys and units.

Output:
  --format FORMAT            text (default: the results as the screen shows
                             them), json, or csv (a header and one row)
  --wire SERIES              also the smallest standard wire at or above the
                             designed diameter, awg or r20 (round-wire
                             design only)
  --batch FILE               one calculation per row of a CSV file (- reads
                             standard input); its header names input columns
                             (long names or codes), and empty cells take the
                             values of the options; output csv (default) or
                             json, one row or one object per line, with an
                             error for a row that cannot be computed
  --list-materials           the materials -m knows: code, name, resistivity,
                             tempco, density and whether the menu has it
  --list-wires SERIES        the wires of a series, awg or r20: name and
                             diameter, mm; a list is text (a table), csv or
                             json (one object per line)
  --keep COLUMNS             with --batch: copy these columns of the file
                             (names, comma-separated) to each output row,
                             after the line column
  -h, --help                 this text
      --version              the version, the copyright and the licence

Examples:
  shuntcalc --rh 0.001 --ih 10 --th 50 -m cu
  shuntcalc --rh 0.001 --ih 10 --th 50 --hh 0 -m cu --format json --wire awg
  shuntcalc --batch ranges.csv --rh 0.001 --th 50 -m cu > results.csv
  shuntcalc --drop 75 --ih 50 --th 50 -m cu
  shuntcalc --rh 0.001 --ih 5:20:5 --th 40,50 -m cu --format json

Exit status:
  0  the results were written (every row of a batch)
  1  a calculation cannot be carried out, a batch row failed, or the batch
     file cannot be opened or read (missing, a directory, unreadable); the
     reason goes to standard error
  1  when the output cannot be written (a full disk, a closed standard
     output, a pipe whose reader has gone while SIGPIPE is ignored)
  2  a usage error: the command line itself is wrong (an unknown option, an
     option given twice, a missing, empty or unreadable value, a conflicting
     pair, a missing input); one line names the option and the problem, then
     Try 'shuntcalc --help'. follows, on standard error
The interactive program exits with 0 after Esc, a fault and Ctrl+C, and with
1 when piped keyboard input ends before it does or when it cannot start.

Full documentation: man shuntcalc
)";
}

std::string versionText() {
    return "shuntcalc " SHUNTCALC_VERSION "\n" SHUNTCALC_COPYRIGHT "\n"
           "License MIT: <https://opensource.org/licenses/MIT>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace shuntcalc::cli
