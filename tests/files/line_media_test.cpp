// The networks a built-in drawing element is drawn for, through the
// settings file: "a" every network, letters each followed by ",", and the
// empty text of the networks chooser's "none", which is written as an empty
// item and must come back as none (not as the default "a").
#include <gtest/gtest.h>

#include <string>

#include "files/settings_groups.h"
#include "files/settings_io.h"
#include "model/settings_state.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "support/fixture.h"

namespace {

class LineMedia : public ProgramTest {
protected:
    // The built-in elements written into a file and read back.
    void round_trip() {
        const std::string path = home.file("linie.ini");
        {
            IniFile ini(path);
            write_line_defs(ini);
            ini.UpdateFile();
        }
        const IniFile ini(path);
        read_line_defs(ini, mode_opcje);
    }
};

TEST_F(LineMedia, AnElementDrawnForNoNetworkStaysSoThroughTheFile) {
    read_line_defs(IniFile(home.file("brak.ini")), mode_opcje);  // the built-in elements
    auto& defs = settings().line_defs;
    ASSERT_GE(defs.size(), 3u);
    defs[0].media = "";      // none, as the chooser gives it
    defs[1].media = "w,d,";  // the water main and the sewer
    defs[2].media = "a";     // every network
    round_trip();
    EXPECT_EQ(defs[0].media, "");
    EXPECT_EQ(defs[1].media, "w,d,");
    EXPECT_EQ(defs[2].media, "a");
}

TEST_F(LineMedia, AnItemTheFileDoesNotHoldTakesEveryNetwork) {
    const std::string path = home.file("krotka.ini");
    // Two items, each followed by the separator: the third element has none.
    write_file(path, "[linie]\r\nmedia=w,\x1e\x1e\r\n");
    const IniFile ini(path);
    read_line_defs(ini, mode_opcje);
    const auto& defs = settings().line_defs;
    EXPECT_EQ(defs[0].media, "w,");
    EXPECT_EQ(defs[1].media, "");   // written empty: none
    EXPECT_EQ(defs[2].media, "a");  // not written: the default
}

}  // namespace
