// A receipt printed through the terminal is the receipt the host made, or it
// is refused before anything goes to the terminal.
#include "platform/date_time.h"
#include "tests/remote/remote_fixture.h"

namespace remote_test {
namespace {

using ReceiptTransitTest = RemoteTest;

TEST_F(ReceiptTransitTest, ReceiptTheTerminalWouldReadDifferentlyIsRefusedUnsent) {
    const char* const refused[] = {
        "[1]\r\nTOWAR=Kawa\xFFz mlekiem\r\nCENA=5.00\r\n",  // 0xFF: the line-break mark
        "[1]\r\nTOWAR=Kawa\xFF"
        "CENA=0.01\r\nCENA=5.00\r\n",                               // ... that makes a new key
        "[1]\r\nTOWAR=Kawa\rz mlekiem\r\nCENA=5.00\r\n",            // lone CR
        "[1]\r\nTOWAR=Kawa\r\n[ZAPLACONO]\r\nGOTOWKA=5.00\t1\r\n",  // TAB splits the line
        "[1\t2]\r\nTOWAR=Kawa\r\n",                                 // ... in a section name
    };
    ScriptedTerminal terminal(address);
    remoteTo(address);
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        DfDokument* receipt = dfUtworzDokument();
        ASSERT_EQ(dfWczytajDokument(receipt, text), 0);
        EXPECT_EQ(dfDrukujParagon(receipt, platform::now(), 1), 104);
        EXPECT_EQ(dfDrukujParagon(receipt, platform::now(), 0), 104);
        dfZwolnijDokument(receipt);
    }
    EXPECT_TRUE(terminal.lines().empty());
    DfDokument* plain = dfUtworzDokument();
    dfWczytajDokument(plain, "[1]\r\nTOWAR=Kawa \xBF\xF3\xB3ta\r\nCENA=5.00\r\n");
    EXPECT_EQ(dfDrukujParagon(plain, platform::now(), 0), 0);
    dfZwolnijDokument(plain);
    ASSERT_EQ(terminal.lines().size(), 1u);
    EXPECT_NE(terminal.lines()[0].find("[1]\xFFTOWAR=Kawa \xBF\xF3\xB3ta\xFF"
                                       "CENA=5.00\xFF\xFF"),
              std::string::npos);
}

}  // namespace
}  // namespace remote_test
