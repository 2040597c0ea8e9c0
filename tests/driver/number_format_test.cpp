/*
 * Checks the driver's number-to-text helpers and the Zaokraglij rounding routine against expected
 * output. Receipt amounts, quantities and display amounts always use a point. Rates and general
 * amounts follow the current locale's separator, which a LocaleScope switches for as long as it
 * lives.
 */
#include "driver/number_format.h"

#include <gtest/gtest.h>

#include "driver/zaokraglij.h"
#include "driver_test_support.h"

using namespace driver;

namespace {

// Amounts keep two decimals and quantities four. A tiny negative such as -0.001 rounds to zero and
// prints without a minus sign.
TEST(DrvNumberFormat, ReceiptAmountsAndQuantities) {
    EXPECT_EQ(formatAmount(12.5), "12.50");
    EXPECT_EQ(formatAmount(-3), "-3.00");
    EXPECT_EQ(formatAmount(0), "0.00");
    EXPECT_EQ(formatAmount(-0.001), "0.00");
    EXPECT_EQ(formatAmount(1234567.891), "1234567.89");
    // With ten significant digits, 123456789.126 becomes 123456789.1, which is then padded to two
    // decimals.
    EXPECT_EQ(formatAmount(123456789.126), "123456789.10");  // ten significant digits
    EXPECT_EQ(formatQuantity(1), "1.0000");
    EXPECT_EQ(formatQuantity(0.25), "0.2500");
    // The quantity is rounded to four places, so the fifth digit 5 carries into the fourth.
    EXPECT_EQ(formatQuantity(2.12345), "2.1235");
}

TEST(DrvNumberFormat, DisplayAmountAlwaysUsesThePoint) {
    drvtest::LocaleScope comma("pl_PL.UTF-8");
    EXPECT_EQ(formatDisplayAmount(1234.5), "1234.50");
}

TEST(DrvNumberFormat, RatesAndGeneralAmountsUseTheSystemSeparator) {
    {
        drvtest::LocaleScope point("C");
        EXPECT_EQ(formatRate(23), "23.00");
        EXPECT_EQ(formatRate(8), "8.00");
        EXPECT_EQ(formatGeneralAmount(12.5), "12.5");
        EXPECT_EQ(formatGeneralAmount(100), "100");
        // General amounts print in their shortest form, so 0.1 + 0.2 shows as 0.3 despite its
        // binary error.
        EXPECT_EQ(formatGeneralAmount(0.1 + 0.2), "0.3");
    }
    drvtest::LocaleScope comma("pl_PL.UTF-8");
    EXPECT_EQ(formatRate(23), "23,00");
    // Four significant digits turn 22.125 into 22.13.
    EXPECT_EQ(formatRate(22.125), "22,13");  // four significant digits
    EXPECT_EQ(formatGeneralAmount(12.5), "12,5");
    EXPECT_EQ(formatGeneralAmount(-7), "-7");
}

TEST(DrvNumberFormat, TwoDigitYears) {
    EXPECT_EQ(twoDigitYear(2007), 7);
    EXPECT_EQ(twoDigitYear(2000), 0);
    EXPECT_EQ(twoDigitYear(1999), 99);
}

struct RoundCase {
    double value;
    int places;
    double expected;
};

class DrvZaokraglijTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(DrvZaokraglijTest, RoundsTheDecimalTextHalfAwayFromZero) {
    EXPECT_DOUBLE_EQ(Zaokraglij(GetParam().value, GetParam().places), GetParam().expected);
}

// 1.005 and 2.675 are stored as doubles just below the half, yet they must round up, because the
// rounding works on the decimal text and not the binary value.
INSTANTIATE_TEST_SUITE_P(Examples, DrvZaokraglijTest,
                         ::testing::Values(RoundCase{0.125, 2, 0.13}, RoundCase{0.995, 2, 1.00},
                                           RoundCase{-0.995, 2, -1.00}, RoundCase{2.4, 0, 2},
                                           RoundCase{2.5, 0, 3}, RoundCase{1.005, 2, 1.01},
                                           RoundCase{2.675, 2, 2.68}, RoundCase{1.5 / 3, 2, 0.5},
                                           RoundCase{0.99, 2, 0.99}, RoundCase{9.999, 2, 10},
                                           RoundCase{99.5, 0, 100}, RoundCase{1.0 / 3, 2, 0.33},
                                           RoundCase{-2.5, 0, -3}, RoundCase{7, 2, 7}));

// A comma locale must not change how the number's text is read for rounding.
TEST(DrvZaokraglij, TheSystemSeparatorPlaysNoPart) {
    drvtest::LocaleScope comma("pl_PL.UTF-8");
    EXPECT_DOUBLE_EQ(Zaokraglij(1.005, 2), 1.01);
}

// Negative places throw RoundingError instead of returning a value.
TEST(DrvZaokraglij, NegativePlacesAreAnError) {
    EXPECT_THROW(Zaokraglij(1, -1), RoundingError);
}

}  // namespace
