// SPDX-License-Identifier: MIT
// DecideExactDiscriminant and the batch's WriteExactDiscriminant against
// GMP's rationals: random decimal texts,
// many of them with D exactly 0 or a last digit away from it, whose exact
// value the test knows as it writes them; the sign must be the rational
// D's, and the exact D's text, where given, read back to the same
// rational, and given exactly where it has at most 40 significant digits.
#include <gmp.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "evaluation/discriminant.h"
#include "evaluation/exact_discriminant.h"
#include "tests/support/random.h"

namespace kvur {
namespace {

// RAII for mpq_t.
class Rational {
public:
    Rational() { mpq_init(value_); }
    ~Rational() { mpq_clear(value_); }
    Rational(const Rational&) = delete;
    Rational& operator=(const Rational&) = delete;
    operator mpq_ptr() { return value_; }  // NOLINT: used as mpq_t is
    mpq_ptr get() { return value_; }

private:
    mpq_t value_;
};

// ±digits × 10^exponent.
void SetDecimal(mpq_ptr q, bool negative, const std::string& digits, long exponent) {
    Rational power;
    mpz_ui_pow_ui(mpq_numref(power.get()), 10, static_cast<unsigned long>(exponent < 0 ? -exponent : exponent));
    mpz_set_str(mpq_numref(q), digits.empty() ? "0" : digits.c_str(), 10);
    mpz_set_ui(mpq_denref(q), 1);
    if (exponent < 0) {
        mpq_div(q, q, power);
    } else {
        mpq_mul(q, q, power);
    }
    if (negative) mpq_neg(q, q);
}

// A coefficient the test knows exactly: the value digits × 10^exponent,
// written in a random form of the syntax.
struct Coefficient {
    bool negative = false;
    std::string digits;  // no leading zero
    long exponent = 0;
};

// An integer's decimal digits, in memory GMP gives back.
std::string DecimalOf(mpz_srcptr z) {
    char* text = mpz_get_str(nullptr, 10, z);
    std::string digits(text);
    void (*release)(void*, std::size_t) = nullptr;
    mp_get_memory_functions(nullptr, nullptr, &release);
    release(text, digits.size() + 1);
    return digits;
}

std::string Digits(testsupport::Random& random, int count) {
    std::string digits;
    for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + (i == 0 ? 1 + random.Below(9) : random.Below(10)));
    return digits;
}

// The coefficient as a text: a point somewhere in the digits, zeros added
// before or after, an exponent making up for it; blanks and a sign now and then.
std::string Write(testsupport::Random& random, const Coefficient& k, char separator) {
    std::string digits = k.digits.empty() ? "0" : k.digits;
    const int lead = random.Percent(20) ? random.Between(1, 3) : 0;
    const int trail = random.Percent(20) ? random.Between(1, 3) : 0;
    digits = std::string(static_cast<std::size_t>(lead), '0') + digits + std::string(static_cast<std::size_t>(trail), '0');
    const int point = random.Between(0, static_cast<int>(digits.size()));
    const long exponent = k.exponent - trail + (static_cast<long>(digits.size()) - point);
    std::string text = random.Percent(10) ? " " : "";
    text += k.negative ? "-" : random.Percent(10) ? "+" : "";
    text += digits.substr(0, static_cast<std::size_t>(point)) + separator + digits.substr(static_cast<std::size_t>(point));
    if (exponent != 0 || random.Percent(20)) text += (random.Percent(50) ? "e" : "E") + std::to_string(exponent);
    return text;
}

// The rational a text of the format DecideExactDiscriminant writes stands for.
void ReadValue(mpq_ptr q, std::string text, char separator) {
    long exponent = 0;
    if (const auto e = text.find('E'); e != std::string::npos) {
        exponent = std::stol(text.substr(e + 1));
        text.resize(e);
    }
    const bool negative = text[0] == '-';
    if (negative) text.erase(0, 1);
    if (const auto point = text.find(separator); point != std::string::npos) {
        exponent -= static_cast<long>(text.size() - point - 1);
        text.erase(point, 1);
    }
    SetDecimal(q, negative, text, exponent);
}

TEST(ExactSignPrecision, AgreesWithGmpRationals) {
    testsupport::Random random(20270109);
    int zeros = 0, compared = 0, withValue = 0;
    for (int i = 0; i < 100'000; ++i) {
        const char separator = random.Percent(50) ? '.' : ',';
        Coefficient a, b, c;
        if (random.Percent(50)) {
            // b² = 4ac: a = s·t², c = s·u², b = 2stu, scaled by 10^2i, 10^2j and 10^(i+j)
            Rational s, t, u;
            SetDecimal(s, false, Digits(random, random.Between(1, 6)), 0);
            SetDecimal(t, false, Digits(random, random.Between(1, 6)), 0);
            SetDecimal(u, false, Digits(random, random.Between(1, 6)), 0);
            const long ei = random.Between(-60, 60), ej = random.Between(-60, 60);
            Rational x;
            mpq_mul(x, t, t);
            mpq_mul(x, x, s);
            a = {random.Percent(50), DecimalOf(mpq_numref(x.get())), 2 * ei};
            mpq_mul(x, u, u);
            mpq_mul(x, x, s);
            c = {a.negative, DecimalOf(mpq_numref(x.get())), 2 * ej};
            mpq_mul(x, s, t);
            mpq_mul(x, x, u);
            mpq_mul_2exp(x, x, 1);
            const std::string root = DecimalOf(mpq_numref(x.get()));
            std::string bd = root;
            // now and then digits added past the last, beyond what the extended D can see
            if (random.Percent(40)) {
                bd += std::string(static_cast<std::size_t>(random.Between(0, 25)), '0') + (random.Percent(50) ? "1" : "9");
            }
            b = {random.Percent(50), bd, ei + ej - static_cast<long>(bd.size() - root.size())};
        } else {
            for (Coefficient* k : {&a, &b, &c}) {
                *k = {random.Percent(50), random.Percent(5) ? "" : Digits(random, random.Between(1, 25)),
                      random.Between(-150, 150)};
            }
        }
        const std::string ta = Write(random, a, separator), tb = Write(random, b, separator), tc = Write(random, c, separator);
        ShortReadings readings;
        if (TryReadCoefficients(ta, tb, tc, separator, readings).Failed()) continue;
        ++compared;
        Rational qa, qb, qc, d, t;
        SetDecimal(qa, a.negative, a.digits, a.exponent);
        SetDecimal(qb, b.negative, b.digits, b.exponent);
        SetDecimal(qc, c.negative, c.digits, c.exponent);
        mpq_mul(d, qb, qb);
        mpq_mul(t, qa, qc);
        mpq_set_ui(qa, 4, 1);
        mpq_mul(t, t, qa);
        mpq_sub(d, d, t);
        const int sign = mpq_sgn(d.get());
        zeros += sign == 0;
        const ExactDiscriminant exact = DecideExactDiscriminant(ta, tb, tc, separator);
        const std::string what = ta + " " + tb + " " + tc;
        const ExactSign expected = sign < 0 ? ExactSign::Negative : sign == 0 ? ExactSign::Zero : ExactSign::Positive;
        ASSERT_EQ(static_cast<int>(exact.sign), static_cast<int>(expected)) << what;
        // The batch's way, from the readings its reading kept, the text
        // written into its room: the same decision and text.
        char text[kExactTextRoom];
        const ExactSignAndText written = WriteExactDiscriminant(ta, tb, tc, separator, readings, text);
        ASSERT_EQ(static_cast<int>(written.sign), static_cast<int>(expected)) << what;
        EXPECT_EQ(std::string_view(text, written.size), exact.value) << what;
        // These texts are short enough for the exact D always to be worked out.
        Rational value;
        std::string digits;
        if (sign != 0) {
            // |D| × 10^k for the least k that makes it whole, without its trailing zeros
            Rational whole;
            mpq_abs(whole, d);
            mpq_set_ui(t, 10, 1);
            while (mpz_cmp_ui(mpq_denref(whole.get()), 1) != 0) mpq_mul(whole, whole, t);
            digits = DecimalOf(mpq_numref(whole.get()));
            digits.resize(digits.find_last_not_of('0') + 1);
        }
        if (digits.size() > 40) {
            EXPECT_EQ(exact.value, "") << what;
            continue;
        }
        ASSERT_FALSE(exact.value.empty()) << what;
        ++withValue;
        ReadValue(value, exact.value, separator);
        EXPECT_TRUE(mpq_equal(value, d)) << what << " → " << exact.value;
    }
    EXPECT_GT(compared, 90'000);
    EXPECT_GT(zeros, 10'000);
    EXPECT_GT(withValue, 40'000);
}

}  // namespace
}  // namespace kvur
