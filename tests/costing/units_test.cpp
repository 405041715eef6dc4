// The unit codes both ways, and the tax rate the settings store takes.
#include <gtest/gtest.h>

#include "costing/cost_fixture.h"
#include "files/settings.h"
#include "forms/material_prop.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "model/state.h"
#include "platform/stdctrls.h"
#include "platform/ini.h"
#include "platform/paths.h"

TEST(CostUnits, BothWays) {
    struct row {
        int code;
        const char* text;
        char family;
        int exponent;
    };
    const row rows[] = {
        {20, "szt.", 'i', 0},      {21, "otwór"_cp, 'i', 0},      {34, "t", 'c', 3},     {46, "cm", 'd', -2},
        {52, "ha", 'p', 4},        {66, "dm3", 'o', -3},          {148, "m-g", 'i', 0},  {149, "r-g", 'i', 0},
        {172, "próba"_cp, 'i', 0}, {178, "przyłącze"_cp, 'i', 0}, {190, "kurs", 'i', 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(koszt_jedn2txt(r.code), r.text);
        EXPECT_EQ(koszt_txt2jedn(r.text), r.code);
        const koszt_unit* u = koszt_unit_of(r.code);
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->family, r.family);
        EXPECT_EQ(u->exponent, r.exponent);
    }
    EXPECT_EQ(koszt_units().size(), 24u);
    // Codes without a text read "szt."; texts that are no unit's give 20.
    for (const int code : {0, 19, 22, 191, 255, 276, -1}) EXPECT_EQ(koszt_jedn2txt(code), "szt.") << code;
    for (const char* text : {"M3", " m3", "m3 ", "", "sztuka"}) EXPECT_EQ(koszt_txt2jedn(text), 20) << text;
    EXPECT_EQ(koszt_txt2jedn("m3"), 60);
}

namespace {
class VatRate : public CostTest {};
}  // namespace

// A rate above 100 % is a typing error: the store clamps it, without wrapping.
TEST_F(VatRate, TheStoreTakesZeroToHundred) {
    const std::string path = home.file("calc.ini");
    for (const auto& [text, rate] : std::vector<std::pair<const char*, int>>{
             {"23", 23}, {"100", 100}, {"101", 100}, {"300", 100}, {"-5", 0}, {"abc", 0}}) {
        SCOPED_TRACE(text);
        ini_write(path, "calc", "vat", text);
        cost_data().params.vat = 7;
        czytaj_opcje(path, "koszt");
        EXPECT_EQ(cost_data().params.vat, rate);
    }
}

namespace {
class ShownUnits : public CostTest {};
}  // namespace

// In English the units are shown by the English file's names ([Units]:
// "pcs", "man-h", "machine-h"), in the resource dialog's unit list too; a
// unit read back from either name is the same code, and the stored name
// stays the Polish one.
TEST_F(ShownUnits, EnglishNamesAreShownAndReadBackAsTheSameUnit) {
    const std::string kept = language_file;
    language_file = folders().program_folder + "lang/english.lng";
    const struct {
        int code;
        const char* english;
        const char* stored;
    } cases[] = {{20, "pcs", "szt."}, {148, "machine-h", "m-g"}, {149, "man-h", "r-g"}, {60, "m3", "m3"}};
    for (const auto& c : cases) {
        EXPECT_EQ(koszt_unit_shown(c.code), c.english) << c.code;
        EXPECT_EQ(koszt_txt2jedn(c.english), c.code) << c.english;
        EXPECT_EQ(koszt_txt2jedn(c.stored), c.code) << c.stored;
        EXPECT_EQ(koszt_jedn2txt(c.code), c.stored) << c.code;
    }
    // The resource dialog opened for a labour resource shows "man-h" and
    // offers the units by their English names.
    koszt_material labour;
    labour.name = "robotnicy";
    labour.id = 1;
    labour.kind = 'r';
    labour.unit = 149;
    tMaterialProp->PrepareToShow(labour, -1, false, -1, -1);
    EXPECT_EQ(tMaterialProp->cb_Unit->Text(), "man-h");
    EXPECT_GE(tMaterialProp->cb_Unit->Items().IndexOf("pcs"), 0);
    EXPECT_LT(tMaterialProp->cb_Unit->Items().IndexOf("szt."), 0);
    language_file = kept;
}
