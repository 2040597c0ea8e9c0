/*
 * Tests regionalSettings, which derives the decimal separator and the date and time formats from
 * LC_ALL, LC_NUMERIC, LC_TIME and LANG. The values change only when reloadRegionalSettings is
 * called. The fixture saves the four variables, clears them and restores them after each test.
 * Tests needing the Polish locale skip when it is not generated. The remaining tests check the
 * format helpers, the precedence of the variables, that the process locale is left alone, and what
 * text parseSystemNumber accepts.
 */
#include "platform/regional_settings.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>

#include "platform/date_time.h"

using platform::parseSystemNumber;
using platform::regionalSettings;

namespace {

// Only these four variables are cleared and restored. Other locale variables stay as the process
// has them.
const char* const kVariables[] = {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LANG"};
const char* const kPolish = "pl_PL.UTF-8";

// newlocale probes the name without touching the process locale, and a found locale is freed at
// once.
bool localeAvailable(const char* name) {
    locale_t l = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (l == static_cast<locale_t>(0)) return false;
    freelocale(l);
    return true;
}

#define REQUIRE_POLISH_LOCALE()                                                           \
    if (!localeAvailable(kPolish))                                                        \
    GTEST_SKIP() << "locale pl_PL.UTF-8 is not generated on this machine "                \
                    "(scripts/install-deps.sh generates it where the locales package is " \
                    "installable)"

// Sets the locale variables for one test and puts them back afterwards.
class RegionalSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // The optional tells an unset variable from an empty one, which matters because an
            // empty LC_ALL is treated as unset.
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
        useEnvironment({});
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        // The reload makes later tests see settings for the restored environment.
        platform::reloadRegionalSettings();
    }
    void useEnvironment(const std::map<std::string, std::string>& values) {
        // Everything is cleared first, so a test sees only the variables it lists.
        for (const char* name : kVariables) ::unsetenv(name);
        for (const auto& [name, value] : values) ::setenv(name.c_str(), value.c_str(), 1);
        platform::reloadRegionalSettings();
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(RegionalSettingsTest, CLocaleUsesPoint) {
    useEnvironment({{"LC_ALL", "C"}});
    EXPECT_EQ(regionalSettings().decimalSeparator, '.');
    EXPECT_EQ(platform::withSystemSeparator("12.50"), "12.50");
    EXPECT_EQ(regionalSettings().shortDateFormat, "%m/%d/%y");
    // Serial 45000 is 2023-03-15, which "%m/%d/%y" renders as 03/15/23.
    EXPECT_EQ(platform::formatShortDate(45000), "03/15/23");
}

TEST_F(RegionalSettingsTest, NoVariablesAndUnknownLocaleMeanC) {
    EXPECT_EQ(regionalSettings().decimalSeparator, '.');
    // An unknown locale name falls back to C and still yields a usable long time format.
    useEnvironment({{"LANG", "xx_YY.NOPE"}});
    EXPECT_EQ(regionalSettings().decimalSeparator, '.');
    EXPECT_FALSE(regionalSettings().longTimeFormat.empty());
}

TEST_F(RegionalSettingsTest, PolishLocaleUsesComma) {
    REQUIRE_POLISH_LOCALE();
    useEnvironment({{"LANG", kPolish}});
    EXPECT_EQ(regionalSettings().decimalSeparator, ',');
    EXPECT_EQ(platform::withSystemSeparator("12.50"), "12,50");
    EXPECT_EQ(regionalSettings().shortDateFormat, "%d.%m.%Y");
    double value = platform::encodeDateTime({2023, 3, 15, 10, 30, 5, 0});
    EXPECT_EQ(platform::formatShortDate(value), "15.03.2023");
    EXPECT_EQ(platform::formatLongTime(value), "10:30:05");
    EXPECT_EQ(platform::formatShortDateLongTime(value), "15.03.2023 10:30:05");
    // Exactly midnight shows the date alone.
    EXPECT_EQ(platform::formatShortDateLongTime(45000), "15.03.2023");
    // A single millisecond past midnight is enough to show the time, rounded to 00:00:00.
    EXPECT_EQ(platform::formatShortDateLongTime(45000 + 1.0 / 86400000), "15.03.2023 00:00:00");
}

// LC_ALL first, then the category's own variable, then LANG.
struct PrecedenceCase {
    const char* name;
    std::map<std::string, std::string> environment;
    char separator;
    const char* dateFormat;
};

class LocalePrecedence : public RegionalSettingsTest,
                         public ::testing::WithParamInterface<PrecedenceCase> {};

TEST_P(LocalePrecedence, PicksTheVariableSetlocaleWould) {
    REQUIRE_POLISH_LOCALE();
    useEnvironment(GetParam().environment);
    EXPECT_EQ(regionalSettings().decimalSeparator, GetParam().separator);
    EXPECT_EQ(regionalSettings().shortDateFormat, GetParam().dateFormat);
}

// The separator and the date format are resolved per category. In categories_over_lang, LC_NUMERIC
// gives the comma while LC_TIME keeps the C date format. In lang_fills_in, LANG supplies the date
// format that LC_NUMERIC does not cover. In empty_lc_all_ignored, an empty LC_ALL lets LANG
// decide.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalePrecedence,
    ::testing::Values(
        PrecedenceCase{"lc_all_wins",
                       {{"LC_ALL", "C"}, {"LC_NUMERIC", kPolish}, {"LANG", kPolish}},
                       '.',
                       "%m/%d/%y"},
        PrecedenceCase{"categories_over_lang",
                       {{"LC_NUMERIC", kPolish}, {"LC_TIME", "C"}, {"LANG", "C"}},
                       ',',
                       "%m/%d/%y"},
        PrecedenceCase{"lang_fills_in", {{"LC_NUMERIC", "C"}, {"LANG", kPolish}}, '.', "%d.%m.%Y"},
        PrecedenceCase{
            "empty_lc_all_ignored", {{"LC_ALL", ""}, {"LANG", kPolish}}, ',', "%d.%m.%Y"}),
    [](const auto& info) { return std::string(info.param.name); });

// Reading the settings must not change the process's locale.
TEST_F(RegionalSettingsTest, GlobalLocaleIsLeftAlone) {
    // The string copies the answer, because setlocale may overwrite the text it returns.
    std::string before = setlocale(LC_ALL, nullptr);
    useEnvironment({{"LC_ALL", localeAvailable(kPolish) ? kPolish : "C"}});
    double value = 0;
    (void)regionalSettings();
    (void)platform::formatShortDateLongTime(45000.5);
    (void)parseSystemNumber("1,5", value);
    EXPECT_EQ(std::string(setlocale(LC_ALL, nullptr)), before);
    // localeconv still gives '.', so the numeric category was never switched, even with the Polish
    // locale set.
    EXPECT_STREQ(localeconv()->decimal_point, ".");
}

struct NumberCase {
    const char* text;
    bool ok;
    double value;
};

class NumbersInCLocale : public RegionalSettingsTest,
                         public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumbersInCLocale, WholeTextMustBeANumber) {
    useEnvironment({{"LC_ALL", "C"}});
    double value = -12345;
    EXPECT_EQ(parseSystemNumber(GetParam().text, value), GetParam().ok) << GetParam().text;
    // On failure the output must keep -12345, so a refused parse writes nothing.
    EXPECT_DOUBLE_EQ(value, GetParam().ok ? GetParam().value : -12345) << GetParam().text;
}

// Blanks may surround the number but the whole remaining text must parse. The C locale refuses the
// comma. Infinity, NaN, hex and the overflowing 1e999 are refused, as are a lone sign, a lone
// point and a bare exponent.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumbersInCLocale,
    ::testing::Values(
        NumberCase{"12.5", true, 12.5}, NumberCase{"  -3.25 \t", true, -3.25},
        NumberCase{"+7", true, 7}, NumberCase{"1e3", true, 1000}, NumberCase{"2.5E-1", true, 0.25},
        NumberCase{".5", true, 0.5}, NumberCase{"5.", true, 5}, NumberCase{"007", true, 7},
        NumberCase{"1,5", false, 0}, NumberCase{"", false, 0}, NumberCase{"  ", false, 0},
        NumberCase{"abc", false, 0}, NumberCase{"1.2.3", false, 0}, NumberCase{"12abc", false, 0},
        NumberCase{"1 000", false, 0}, NumberCase{"inf", false, 0}, NumberCase{"nan", false, 0},
        NumberCase{"0x10", false, 0}, NumberCase{"1e", false, 0}, NumberCase{"-", false, 0},
        NumberCase{".", false, 0}, NumberCase{"--1", false, 0}, NumberCase{"1e999", false, 0}));

// A comma locale accepts either ',' or '.' as the decimal point, but no grouping: "1,234.5" and "1
// 234,5" are refused.
TEST_F(RegionalSettingsTest, NumbersWithCommaLocaleAcceptBothSeparators) {
    REQUIRE_POLISH_LOCALE();
    useEnvironment({{"LC_NUMERIC", kPolish}});
    double value = 0;
    EXPECT_TRUE(parseSystemNumber("1,5", value));
    EXPECT_DOUBLE_EQ(value, 1.5);
    EXPECT_TRUE(parseSystemNumber(" -12.25 ", value));
    EXPECT_DOUBLE_EQ(value, -12.25);
    EXPECT_FALSE(parseSystemNumber("1,234.5", value));
    EXPECT_FALSE(parseSystemNumber("1 234,5", value));
}

}  // namespace
