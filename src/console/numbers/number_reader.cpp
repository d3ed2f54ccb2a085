#include "console/numbers/number_reader.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "console/numbers/decimal_conversion.h"

namespace shuntcalc {

namespace {

// Only this many significant digits are kept; the rest only scale the value.
constexpr int kSignificantDigits = 18;
// Far beyond any exponent a single can show, so that a long run of digits
// cannot overflow the count, yet every meaningful exponent is exact.
constexpr std::int64_t kExponentLimit = 1'000'000;

// The smallest magnitude that rounds to infinity in single precision: half
// an ulp above the largest single (3.4028235e38), where the tie goes to the
// even neighbour 2^128. Values just below still round to the largest single.
constexpr double kSingleOverflow = 0x1p128 - 0x1p103;

constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool isLeadingSpace(char c) { return isBlank(c) || c == '\n'; }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}
    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    char take() { return text_[pos_++]; }
    void skipBlanks() {
        while (!atEnd() && isBlank(peek())) ++pos_;
    }
    // Only blanks, tabs and line feeds are left.
    bool restIsSpace() const {
        for (std::size_t i = pos_; i < text_.size(); ++i)
            if (!isLeadingSpace(text_[i])) return false;
        return true;
    }
    void skipLeadingSpace() {
        while (!atEnd() && isLeadingSpace(peek())) ++pos_;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

NumberReading finish(Cursor& cursor, float value, bool anyDigit) {
    return {cursor.restIsSpace() ? NumberStatus::Ok : NumberStatus::Invalid, value, anyDigit};
}

// &H (hexadecimal), &O or & alone (octal): an integer written without blanks.
// Up to 16 bits it is a 16-bit two's-complement number (&HFFFF is -1), up to
// 32 bits a 32-bit one; more than 32 bits cannot be stored and overflows.
NumberReading readRadixNumber(Cursor& cursor, bool negative) {
    int radix = 8;
    if (upper(cursor.peek()) == 'H') {
        radix = 16;
        cursor.take();
    } else if (upper(cursor.peek()) == 'O') {
        cursor.take();
    }
    std::uint64_t value = 0;
    bool anyDigit = false;
    bool tooLong = false;
    while (!cursor.atEnd()) {
        const char c = upper(cursor.peek());
        int digit = -1;
        if (isDigit(c)) digit = c - '0';
        if (radix == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0 || digit >= radix) break;
        cursor.take();
        anyDigit = true;
        value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFF'FFFFu) {
            tooLong = true;
            value = 0xFFFF'FFFFu;  // kept bounded while the digits are skipped
        }
    }
    if (tooLong) return {NumberStatus::Overflow, 0.0f, true};
    std::int64_t integer = 0;
    if (value < 0x1'0000u) {
        integer = value >= 0x8000u ? static_cast<std::int64_t>(value) - 0x1'0000 : static_cast<std::int64_t>(value);
    } else {
        integer = value >= 0x8000'0000u ? static_cast<std::int64_t>(value) - 0x1'0000'0000 : static_cast<std::int64_t>(value);
    }
    if (negative) integer = -integer;
    // Through double, like every reading; a 32-bit integer is exact there.
    return finish(cursor, static_cast<float>(static_cast<double>(integer)), anyDigit);
}

// The decimal number as written: its significant digits, where the point
// stands relative to them, and what marks it carries.
struct Decimal {
    bool negative = false;
    std::string digits;            // at most kSignificantDigits, no leading zeros
    std::int64_t scale = 0;        // the mantissa is the integer `digits` × 10^scale
    std::int64_t exponent = 0;     // the written exponent, E or D
    bool hasPoint = false;
    bool hasExponent = false;
    bool anyMantissaDigit = false;
};

std::int64_t clampExponent(std::int64_t value) {
    if (value > kExponentLimit) return kExponentLimit;
    if (value < -kExponentLimit) return -kExponentLimit;
    return value;
}

// Blanks and tabs between the characters of a decimal number are ignored
// ("1 000" is 1000, "- 5" is -5), so the cursor skips them before each look.
void readMantissa(Cursor& cursor, Decimal& number) {
    for (;;) {
        cursor.skipBlanks();
        const char c = cursor.peek();
        if (isDigit(c) && !cursor.atEnd()) {
            cursor.take();
            number.anyMantissaDigit = true;
            if (number.digits.empty() && c == '0') {
                if (number.hasPoint) number.scale = clampExponent(number.scale - 1);
                continue;  // a leading zero is not significant
            }
            if (static_cast<int>(number.digits.size()) < kSignificantDigits) {
                number.digits += c;
                if (number.hasPoint) number.scale = clampExponent(number.scale - 1);
            } else if (!number.hasPoint) {
                number.scale = clampExponent(number.scale + 1);  // a dropped digit before the point
            }
            continue;
        }
        if (c == '.' && !number.hasPoint) {
            cursor.take();
            number.hasPoint = true;
            continue;
        }
        return;
    }
}

// E or D, an optional sign, digits. A letter without digits adds nothing
// ("1E" is 1). An exponent needs a mantissa digit before it.
void readExponent(Cursor& cursor, Decimal& number) {
    cursor.skipBlanks();
    const char letter = upper(cursor.peek());
    if (!number.anyMantissaDigit || (letter != 'E' && letter != 'D')) return;
    cursor.take();
    number.hasExponent = true;
    cursor.skipBlanks();
    bool negative = false;
    if (cursor.peek() == '+' || cursor.peek() == '-') negative = cursor.take() == '-';
    std::int64_t value = 0;
    for (;;) {
        cursor.skipBlanks();
        if (cursor.atEnd() || !isDigit(cursor.peek())) break;
        value = clampExponent(value * 10 + (cursor.take() - '0'));
    }
    number.exponent = negative ? -value : value;
}

// The decimal value rounded to double, and from there to single precision.
// An empty digit string is zero.
struct Converted {
    bool overflow = false;
    double value = 0.0;
};

Converted convert(const Decimal& number) {
    if (number.digits.empty()) return {false, number.negative ? -0.0 : 0.0};
    const std::int64_t power = number.scale + number.exponent;
    // digits × 10^power with up to 18 digits: beyond 10^40 no single holds
    // it, below 10^-400 not even a double; both ends are decided here so that
    // the conversion below sees only exponents it can represent.
    const std::int64_t leading = power + static_cast<std::int64_t>(number.digits.size());
    if (leading > 40) return {true, 0.0};
    if (leading < -400) return {false, number.negative ? -0.0 : 0.0};
    std::string text = number.digits;
    text += 'e';
    text += std::to_string(power);
    const double value = nearestDouble(text);
    return {false, number.negative ? -value : value};
}

// The range a % or & mark allows; the number must be whole and written
// without point or exponent.
bool fitsIntegerMark(const Decimal& number, double value, char mark) {
    if (number.hasPoint || number.hasExponent) return false;
    if (std::isnan(value) || value != std::trunc(value)) return false;
    if (mark == '%') return value >= -32768.0 && value <= 32767.0;
    return value >= -2147483648.0 && value <= 2147483647.0;
}

NumberReading readDecimalNumber(Cursor& cursor, bool negative) {
    Decimal number;
    number.negative = negative;
    readMantissa(cursor, number);
    readExponent(cursor, number);
    const Converted converted = convert(number);

    // The type mark is judged on the number as written, before its value is
    // stored: "1E39%" is a misused mark rather than an overflow.
    cursor.skipBlanks();
    if (!cursor.atEnd()) {
        const char mark = cursor.peek();
        if ((mark == '%' || mark == '&') && (converted.overflow || !fitsIntegerMark(number, converted.value, mark)))
            return {NumberStatus::TypeMismatch, 0.0f, number.anyMantissaDigit};
        if (mark == '!' || mark == '#' || mark == '%' || mark == '&') cursor.take();
    }

    if (converted.overflow || std::fabs(converted.value) >= kSingleOverflow)
        return {NumberStatus::Overflow, 0.0f, true};
    return finish(cursor, static_cast<float>(converted.value), number.anyMantissaDigit);
}

}  // namespace

NumberReading readNumber(std::string_view text) {
    Cursor cursor(text);
    cursor.skipLeadingSpace();
    bool negative = false;
    if (cursor.peek() == '+' || cursor.peek() == '-') {
        negative = cursor.take() == '-';
        cursor.skipBlanks();
    }
    if (cursor.peek() == '&' && !cursor.atEnd()) {
        cursor.take();
        return readRadixNumber(cursor, negative);
    }
    return readDecimalNumber(cursor, negative);
}

}  // namespace shuntcalc
