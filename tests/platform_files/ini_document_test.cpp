/*
 * Tests IniDocument, an in-memory ini text built from strings. It keeps sections in
 * first-appearance order, merges a repeated section into the first one and stores lines as
 * written. It gives the text back with CRLF endings, reads typed values with case-blind names, and
 * changes keys in place or appends them. A C-style table of operations exposes the same reads.
 * Numeric reads follow the regional decimal separator, so the fixture forces the C locale.
 */
#include "platform/ini_document.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/regional_settings.h"

using platform::IniDocument;

namespace {

// The receipt holds a repeated [1] section, a comment line, a blank line, a value padded with
// blanks, and a value that is not a number.
const char* kReceipt =
    "[NAGLOWEK]\r\n"
    "SUMA=12.50\r\n"
    "[1]\r\n"
    "TOWAR=Chleb\r\n"
    "VAT_NR=1\r\n"
    "CENA= 2.5 \r\n"
    "ILOSC=5\r\n"
    "; uwaga=nie klucz\r\n"
    "\r\n"
    "[Stopka]\r\n"
    "NUMER=A/12/2005\r\n"
    "RESZTA=abc\r\n"
    "[1]\r\n"
    "MIARA=szt\r\n";

class IniDocumentTest : public ::testing::Test {
  protected:
    // The changed environment takes effect only through reloadRegionalSettings, which is why each
    // setenv is followed by a reload.
    void SetUp() override {
        // Numbers in these tests use '.', the C locale's separator.
        ::setenv("LC_ALL", "C", 1);
        platform::reloadRegionalSettings();
    }
    // Unsetting and reloading lets later tests see the process environment again.
    void TearDown() override {
        ::unsetenv("LC_ALL");
        platform::reloadRegionalSettings();
    }
};

TEST_F(IniDocumentTest, KeepsSectionsAndLinesInOrder) {
    IniDocument doc;
    doc.load(kReceipt);
    const auto& s = doc.sections();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].name, "NAGLOWEK");
    EXPECT_EQ(s[1].name, "1");
    EXPECT_EQ(s[2].name, "Stopka");
    // A repeated section adds to the first; lines stand as written.
    EXPECT_EQ(s[1].lines, (std::vector<std::string>{"TOWAR=Chleb", "VAT_NR=1", "CENA= 2.5 ",
                                                    "ILOSC=5", "; uwaga=nie klucz", "MIARA=szt"}));
    // The blank line has gone while the comment stays. MIARA=szt follows the earlier lines of [1],
    // and every line ends in CRLF.
    EXPECT_EQ(doc.toText(),
              "[NAGLOWEK]\r\nSUMA=12.50\r\n[1]\r\nTOWAR=Chleb\r\nVAT_NR=1\r\nCENA= 2.5 \r\n"
              "ILOSC=5\r\n; uwaga=nie klucz\r\nMIARA=szt\r\n[Stopka]\r\nNUMER=A/12/2005\r\n"
              "RESZTA=abc\r\n");
}

TEST_F(IniDocumentTest, LfAndCrLfReadTheSame) {
    std::string lf = kReceipt;
    // Erasing the first byte of each CRLF drops the CR and leaves LF-only text.
    for (size_t p; (p = lf.find("\r\n")) != std::string::npos;) lf.erase(p, 1);
    IniDocument a, b;
    a.load(kReceipt);
    b.load(lf);
    EXPECT_EQ(a.toText(), b.toText());
    EXPECT_EQ(b.readString("1", "TOWAR", ""), "Chleb");
}

TEST_F(IniDocumentTest, TypedReadsWithDefaults) {
    IniDocument doc;
    doc.load(kReceipt);
    // Section and key names match whatever their case. A missing section or key gives the default.
    EXPECT_EQ(doc.readString("stopka", "numer", ""), "A/12/2005");
    EXPECT_EQ(doc.readString("1", "Towar", "x"), "Chleb");
    EXPECT_EQ(doc.readString("1", "uwaga", "none"), "none");  // a comment is no key
    EXPECT_EQ(doc.readString("2", "TOWAR", ""), "");
    EXPECT_EQ(doc.readInteger("1", "vat_nr", -1), 1);
    EXPECT_EQ(doc.readInteger("2", "VAT_NR", -1), -1);
    EXPECT_EQ(doc.readInteger("1", "TOWAR", -1), -1);
    // CENA holds " 2.5 ". readFloat accepts it despite the blanks, but readInteger refuses the
    // fraction.
    EXPECT_EQ(doc.readInteger("1", "CENA", -1), -1);  // not a whole number
    EXPECT_DOUBLE_EQ(doc.readFloat("NAGLOWEK", "SUMA", 0), 12.5);
    EXPECT_DOUBLE_EQ(doc.readFloat("1", "CENA", 0), 2.5);
    EXPECT_DOUBLE_EQ(doc.readFloat("STOPKA", "RESZTA", -1), -1);
    EXPECT_DOUBLE_EQ(doc.readFloat("STOPKA", "ZAPLACONO", -1), -1);
}

struct IntegerCase {
    const char* text;
    int32_t expected;
};

class IniDocumentIntegerTest : public IniDocumentTest,
                               public ::testing::WithParamInterface<IntegerCase> {};

// Each case builds a one-key document, and -99 marks a refused text.
TEST_P(IniDocumentIntegerTest, WholeNumbersOrDefault) {
    IniDocument doc;
    doc.load(std::string("[1]\nN=") + GetParam().text + "\n");
    EXPECT_EQ(doc.readInteger("1", "N", -99), GetParam().expected) << GetParam().text;
}

// After 0x only hex digits may follow. A sign or blank after the prefix, trailing letters, a value
// beyond int32 and empty text all give the default.
INSTANTIATE_TEST_SUITE_P(Cases, IniDocumentIntegerTest,
                         ::testing::Values(IntegerCase{"7", 7}, IntegerCase{"-3", -3},
                                           IntegerCase{"0x10", 16}, IntegerCase{"0x-5", -99},
                                           IntegerCase{"0x 5", -99}, IntegerCase{"5x", -99},
                                           IntegerCase{"99999999999", -99}, IntegerCase{"", -99}));

// An existing key, matched without regard to case, is rewritten at index 1 with the caller's
// spelling. A new key goes to the end of its section, and a new section comes fourth. Names may
// hold spaces.
TEST_F(IniDocumentTest, SetReplacesInPlaceAndAppends) {
    IniDocument doc;
    doc.load(kReceipt);
    doc.set("1", "vat_nr", "2");
    doc.set("1", "WART", "12.5");
    doc.set("P1", "KWOTA PLATN", "12.50");
    const auto& s = doc.sections();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[1].lines[1], "vat_nr=2");
    EXPECT_EQ(s[1].lines.back(), "WART=12.5");
    EXPECT_EQ(s[3].name, "P1");
    EXPECT_EQ(doc.readInteger("1", "VAT_NR", -1), 2);
    EXPECT_DOUBLE_EQ(doc.readFloat("p1", "kwota platn", 0), 12.5);
}

// A name with a line break would turn into extra lines of the text form.
TEST_F(IniDocumentTest, SetRefusesNamesThatCannotBeOneLine) {
    // Each refused call must leave the text untouched, as the final toText shows.
    IniDocument doc;
    doc.load("[1]\nTOWAR=Chleb\n");
    EXPECT_THROW(doc.set("1", "A=B", "x"), std::invalid_argument);
    EXPECT_THROW(doc.set("1\n", "A", "x"), std::invalid_argument);
    EXPECT_THROW(doc.set("1", "", "x"), std::invalid_argument);
    EXPECT_EQ(doc.toText(), "[1]\r\nTOWAR=Chleb\r\n");
}

// A value is never dropped: its line breaks become spaces, so it stays one
// line and cannot smuggle in keys or sections.
TEST_F(IniDocumentTest, SetKeepsValuesWithLineBreaksAsOneLine) {
    // CR LF becomes two spaces, so "\r\n" alone is stored as blanks, which reading trims to "".
    const struct {
        const char* value;
        const char* stored;
    } cases[] = {
        {"Chleb\r\n[2]\r\nTOWAR=Gratis", "Chleb  [2]  TOWAR=Gratis"},
        {"Kawa\rz mlekiem", "Kawa z mlekiem"},
        {"Kawa\nz mlekiem", "Kawa z mlekiem"},
        {"\r\n", ""},  // only blanks: read back trimmed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        IniDocument doc;
        doc.set("1", "TOWAR", c.value);
        doc.set("1", "CENA", "2.50");
        // One section with two lines proves that the injected "[2]" and "TOWAR=" created nothing.
        ASSERT_EQ(doc.sections().size(), 1u);
        ASSERT_EQ(doc.sections()[0].lines.size(), 2u);
        EXPECT_EQ(doc.readString("1", "TOWAR", "?"), c.stored);
        EXPECT_EQ(doc.readString("1", "CENA", "?"), "2.50");
    }
}

TEST_F(IniDocumentTest, NumbersThatAreNoAmountsReadAsTheDefault) {
    IniDocument doc;
    // 1e999 overflows a double. Infinite and NaN results are refused like non-numbers.
    doc.load("[1]\nA=nan\nB=inf\nC=-inf\nD=1e999\nE=2.5\n");
    for (const char* key : {"A", "B", "C", "D"}) EXPECT_EQ(doc.readFloat("1", key, -7), -7) << key;
    EXPECT_EQ(doc.readFloat("1", "E", -7), 2.5);
}

TEST_F(IniDocumentTest, LinesBeforeAnyHeaderStayHeaderless) {
    IniDocument doc;
    doc.load("A=1\n[S]\nB=2\n");
    // A second load appends to the document instead of replacing it. Its headerless line joins the
    // headerless lines kept before [S].
    doc.load("C=3\n");
    EXPECT_EQ(doc.toText(), "A=1\r\nC=3\r\n[S]\r\nB=2\r\n");
}

TEST_F(IniDocumentTest, CaseOfPolishLettersInNames) {
    IniDocument doc;
    doc.load(
        "[\xA3\xD3"
        "D\x8F]\nKLUCZ\xA5=1\n");
    // The query uses other bytes than the loaded header and key, and it must still find the value
    // 1.
    EXPECT_EQ(doc.readInteger("\xB3\xF3"
                              "d\x9F",
                              "klucz\xB9", 0),
              1);
}

TEST_F(IniDocumentTest, ReadsThroughTheTableOfOperations) {
    IniDocument doc;
    doc.load(kReceipt);
    // IniDocument converts to DfDokument, so its ops table can be called as C code would.
    const DfDokument* c = &doc;
    DfText t = c->ops->readString(c, "1", "TOWAR", "");
    EXPECT_EQ(platform::text::view(t), "Chleb");
    // The returned DfText holds one reference owned by the caller, which must release it.
    EXPECT_EQ(platform::text::refCount(t), 1);
    platform::text::release(t);
    // A missing key with a null default yields null, the empty text.
    EXPECT_EQ(c->ops->readString(c, "1", "NIE MA", nullptr), nullptr);  // empty text
    // The docRead wrappers accept null section and key and then return the default.
    EXPECT_EQ(platform::docReadString(c, nullptr, nullptr, "d"), "d");
    EXPECT_EQ(platform::docReadInteger(c, "1", "ILOSC", 0), 5);
    EXPECT_DOUBLE_EQ(platform::docReadFloat(c, "NAGLOWEK", "SUMA", 0), 12.5);
}

}  // namespace
