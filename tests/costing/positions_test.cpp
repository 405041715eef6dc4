// Positions from the position library and the operations that put
// estimates, elements, positions and resources together; closing every
// estimate.
#include <gtest/gtest.h>

#include <fstream>

#include "costing/cost_fixture.h"
#include "costing/estimate_edit.h"
#include "costing/positions.h"
#include "files/settings_groups.h"
#include "forms/kosztorys.h"
#include "model/state.h"
#include "platform/exceptions.h"
#include "platform/ini.h"

namespace {

class Positions : public CostTest {
protected:
    Positions() {
        const std::string library = home.file("knrw.ini");
        std::ofstream f(library, std::ios::binary);
        f << std::string(
            "[KNR 2-01 0101-01]\r\n"_cp
            "opis=Wykop koparką\r\n"_cp
            "kat_nazwa=KNR\r\n"_cp
            "kat_nr=2-01\r\n"_cp
            "kat_tab=101\r\n"_cp
            "kat_kol=1\r\n"_cp
            "kat_wer=1\r\n"_cp
            "kat_jedn=60\r\n"_cp
            "pomR=1250\r\n"_cp
            "kolor=clRed\r\n"_cp
            "par1=głębokość\r\n"_cp
            "wart_netto=0\r\n"_cp
            "1=r¤0,5¤1\r\n"_cp
            "2=s¤0.25¤7\r\n"_cp
            "3=m¤1.5¤1234020\r\n"_cp
            "[ALIAS]\r\n"_cp
            "alias=KNR 2-01 0101-01\r\n"_cp
            "[DO-BRAKU]\r\n"_cp
            "alias=NIE MA\r\n"_cp
            "[DO-ALIASU]\r\n"_cp
            "alias=ALIAS\r\n"_cp
            "[LUKA]\r\n"_cp
            "opis=Luka\r\n"_cp
            "2=r¤1¤1\r\n"_cp
            "[PUSTE]\r\n"_cp
            "1=\r\n"_cp
            "2=m¤¤5020\r\n"_cp
            "[ZMIENNA]\r\n"_cp
            "opis=Ilość @_ko_position_quantity\r\n"_cp
            "1=m¤@_ko_position_quantity¤5020\r\n"_cp
            "[ZLA-NORMA]\r\n"_cp
            "1=r¤1¤1\r\n"_cp
            "2=r¤1,x¤1\r\n"_cp
            "[ZLY-INDEKS]\r\n"_cp
            "1=r¤1¤1x\r\n"_cp
            "[TYLKO-ALIAS]\r\n"_cp
            "alias=\r\n"_cp
            "[ZLE-LICZBY]\r\n"_cp
            "kat_kol=300\r\n"_cp
            "kat_tab=abc\r\n"_cp
            "kolor=nie kolor\r\n"_cp);
        kosztorysy& c = cost_data();
        c.library_file = library;
        c.rms_catalogue = {resource('r', 1, "Robotnik", 149, 2000), resource('s', 7, "Koparka", 148, 15000),
                           resource('m', 1234, "Piasek", 60, 3500), resource('m', 5, "Cement", 33, 400)};
        c.JobRate = 2500;
        c.SingleJobRate = true;
        koszt_init();
        koszt_element e;
        e.opis = "E1";
        e.ilosc = 1;
        koszt_wstaw_element(0, e);
        e.opis = "E2";
        koszt_wstaw_element(0, e);
        c.estimates[0].modified = false;
    }

    static koszt_pozycja keyed(const std::string& key, double ilosc = 2) {
        koszt_pozycja p;
        p.key = key;
        p.ilosc = ilosc;
        return p;
    }
    static const std::vector<koszt_pozycja>& positions(int element) {
        return cost_data().estimates[0].elements.at(element).positions;
    }
};

}  // namespace

TEST_F(Positions, ALibraryPositionIsPricedFromTheCatalogue) {
    koszt_pozycja record = keyed("KNR 2-01 0101-01", 3);
    record.par1_value = 1.5;
    record.values.amounts[0] = 77;
    record.values.wart_netto = 999;
    {
        estimate_edit edit;  // as a command inserts it
        EXPECT_EQ(koszt_wstaw_pozycje(0, 0, record, true), 0);
    }
    const koszt_pozycja& p = positions(0).at(0);
    EXPECT_EQ(p.key, "KNR 2-01 0101-01");
    EXPECT_EQ(p.opis, "Wykop koparką"_cp);
    EXPECT_EQ(p.kat_nazwa, "KNR");
    EXPECT_EQ(p.kat_tab, 101);
    EXPECT_EQ(p.kat_jedn, 60);
    EXPECT_EQ(p.pomR, 1250);
    EXPECT_EQ(p.kolor, clRed);
    EXPECT_EQ(p.par1, "głębokość"_cp);
    EXPECT_DOUBLE_EQ(p.ilosc, 3);
    EXPECT_DOUBLE_EQ(p.par1_value, 1.5);
    EXPECT_EQ(p.values.amounts[0], 77);
    EXPECT_EQ(p.values.wart_netto, 0);
    ASSERT_EQ(p.resources.size(), 3u);
    // Labour at the one rate; the others at the catalogue's prices.
    EXPECT_EQ(p.resources[0].name, "Robotnik");
    EXPECT_EQ(p.resources[0].price, 2500u);
    EXPECT_EQ(p.resources[0].price_min, 2500u);
    EXPECT_DOUBLE_EQ(p.resources[0].norm, 0.5);
    EXPECT_EQ(p.resources[1].price, 15000u);
    EXPECT_DOUBLE_EQ(p.resources[1].norm, 0.25);
    // A material's id carries its unit code, which is cut off: the unit
    // comes from the catalogue.
    EXPECT_EQ(p.resources[2].id, 1234u);
    EXPECT_EQ(p.resources[2].unit, 60);
    EXPECT_EQ(p.resources[2].price, 3500u);
    EXPECT_TRUE(cost_data().estimates[0].modified);
    EXPECT_TRUE(model().warnings.empty());

    // Without one labour rate, the catalogue's price.
    cost_data().SingleJobRate = false;
    koszt_wstaw_pozycje(0, 0, keyed("KNR 2-01 0101-01"), true);
    EXPECT_EQ(positions(0).at(0).resources[0].price, 2000u);
    EXPECT_EQ(positions(0).size(), 2u);
}

TEST_F(Positions, ASectionReadWholeGivesWhatItsKeysReadOneByOneGive) {
    {
        std::ofstream f(cost_data().library_file, std::ios::binary | std::ios::app);
        f << std::string("[Wielkie]\r\n OPIS = \"Wykop ręczny\" \r\n"_cp) +
                 "opis=drugi\r\nKat_Jedn=33\r\nkat_jedn=40\r\nKOLOR=clBlue\r\nkat_nr=\r\n";
    }
    const IniFile ini(cost_data().library_file);
    for (const std::string& section : ini.ReadSections()) {
        const koszt_pozycja whole = koszt_czytaj_poz_from_ini(ini, section, koszt_pozycja{});
        const koszt_pozycja one_by_one = position_fields(
            [&](std::string_view key) -> std::optional<std::string> {
                if (!ini.ValueExists(section, key)) return std::nullopt;
                return ini.ReadString(section, key, "");
            },
            koszt_pozycja{});
        EXPECT_EQ(whole.opis, one_by_one.opis) << section;
        EXPECT_EQ(whole.kat_nr, one_by_one.kat_nr) << section;
        EXPECT_EQ(whole.kat_nazwa, one_by_one.kat_nazwa) << section;
        EXPECT_EQ(whole.knr_nr, one_by_one.knr_nr) << section;
        EXPECT_EQ(whole.par1, one_by_one.par1) << section;
        EXPECT_EQ(whole.spec, one_by_one.spec) << section;
        EXPECT_EQ(whole.kolor, one_by_one.kolor) << section;
        EXPECT_EQ(whole.values.wart_netto, one_by_one.values.wart_netto) << section;
        for (auto field : {&koszt_pozycja::kat_jedn, &koszt_pozycja::kat_tab, &koszt_pozycja::pomR,
                           &koszt_pozycja::pomM, &koszt_pozycja::pomS})
            EXPECT_EQ(whole.*field, one_by_one.*field) << section;
        EXPECT_EQ(whole.kat_kol, one_by_one.kat_kol) << section;
        EXPECT_EQ(whole.kat_wer, one_by_one.kat_wer) << section;
    }
    // Keys without regard to case, the first of two, the quotes and blanks
    // taken off, an empty value kept empty.
    const koszt_pozycja p = koszt_czytaj_poz_from_ini(ini, "Wielkie", koszt_pozycja{});
    EXPECT_EQ(p.opis, "Wykop ręczny"_cp);
    EXPECT_EQ(p.kat_jedn, 33);
    EXPECT_EQ(p.kolor, clBlue);
    EXPECT_EQ(p.kat_nr, "");
    EXPECT_EQ(p.kat_nazwa, "AW");
}

TEST_F(Positions, AnAliasIsFollowedOnce) {
    koszt_wstaw_pozycje(0, 0, keyed("ALIAS"), true);
    const koszt_pozycja& p = positions(0).at(0);
    EXPECT_EQ(p.key, "KNR 2-01 0101-01");
    EXPECT_EQ(p.opis, "Wykop koparką"_cp);
    EXPECT_EQ(p.resources.size(), 3u);
    EXPECT_TRUE(model().warnings.empty());
}

// A key the library lacks, an alias to a missing section and an alias to
// an alias: the position goes in without resources and a "brak pozycji"
// warning names the key, its first number the element's index and the
// positions of the elements up to it.
TEST_F(Positions, AMissingPositionIsAWarning) {
    koszt_wstaw_pozycje(0, 0, keyed("KNR 2-01 0101-01"), false);
    struct row {
        const char* key;
        int element;
        const char* named;
        uint16_t first;
    };
    const row rows[] = {
        {"NIE ISTNIEJE", 1, "NIE ISTNIEJE", 1 + 1 + 1},
        {"DO-BRAKU", 1, "NIE MA", 1 + 1 + 2},
        {"DO-ALIASU", 0, "ALIAS", 0 + 2},
        {"", 0, "", 0 + 3},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.key);
        cost_data().estimates[0].modified = false;
        koszt_pozycja record = keyed(r.key);
        record.opis = "Z rekordu";
        int at = -1;
        {
            estimate_edit edit;
            at = koszt_wstaw_pozycje(r.element, 0, record, true);
        }
        EXPECT_EQ(at, 0);
        const koszt_pozycja& p = positions(r.element).at(0);
        EXPECT_EQ(p.opis, "Z rekordu");
        EXPECT_TRUE(p.resources.empty());
        EXPECT_TRUE(cost_data().estimates[0].modified);
        const error_spec& w = model().warnings.back();
        EXPECT_EQ(w.kind, 'k');
        EXPECT_EQ(w.title, "brak pozycji");
        EXPECT_EQ(w.message, r.named);
        EXPECT_EQ(w.first, r.first);
        EXPECT_EQ(w.second, 0);
        EXPECT_EQ(w.color, clYellow);
    }
    EXPECT_EQ(model().warnings.size(), 4u);
}

TEST_F(Positions, ResourceNumberingEndsAtTheFirstMissingKey) {
    koszt_wstaw_pozycje(0, 0, keyed("LUKA"), true);
    EXPECT_TRUE(positions(0).at(0).resources.empty());
    // An empty value is skipped; an empty norm is 0.
    koszt_wstaw_pozycje(0, 0, keyed("PUSTE"), true);
    ASSERT_EQ(positions(0).at(0).resources.size(), 1u);
    EXPECT_EQ(positions(0).at(0).resources[0].id, 5u);
    EXPECT_DOUBLE_EQ(positions(0).at(0).resources[0].norm, 0);
}

// Variables in the description and in a norm are expanded for the new
// position itself: its quantity.
TEST_F(Positions, VariablesInTheDescriptionAndANorm) {
    koszt_wstaw_pozycje(1, 0, keyed("ZMIENNA", 2.5), true);
    const koszt_pozycja& p = positions(1).at(0);
    EXPECT_EQ(p.opis, "Ilość 2.50"_cp);
    ASSERT_EQ(p.resources.size(), 1u);
    EXPECT_DOUBLE_EQ(p.resources[0].norm, 2.5);
}

TEST_F(Positions, ABadNormOrIdInsertsNothing) {
    koszt_wstaw_pozycje(0, 0, keyed("KNR 2-01 0101-01"), true);
    cost_data().estimates[0].modified = false;
    {
        estimate_edit edit;
        try {
            koszt_wstaw_pozycje(0, 0, keyed("ZLA-NORMA"), true);
            FAIL() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "[ZLA-NORMA] 2: '1.x' is not a valid floating point value");
        }
        try {
            koszt_wstaw_pozycje(0, 1, keyed("ZLY-INDEKS"), true);
            FAIL() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("[ZLY-INDEKS] 1: '1x'", 0), 0u) << e.what();
        }
    }
    EXPECT_EQ(positions(0).size(), 1u);
    EXPECT_EQ(positions(0)[0].key, "KNR 2-01 0101-01");
    EXPECT_FALSE(cost_data().estimates[0].modified);
}

TEST_F(Positions, InsertionPlacesAndRecords) {
    koszt_pozycja a = keyed("");
    a.opis = "A";
    a.resources = {resource('m', 5, "Cement", 33, 400, 2)};
    // A record with resources and no key goes in with them.
    EXPECT_EQ(koszt_wstaw_pozycje(0, 0, a, true), 0);
    EXPECT_EQ(positions(0)[0].resources.size(), 1u);
    // Without loading, the record's fields without resources; an index past
    // the end appends.
    koszt_pozycja b = a;
    b.opis = "B";
    b.key = "KNR 2-01 0101-01";
    EXPECT_EQ(koszt_wstaw_pozycje(0, 9, b, false), 1);
    EXPECT_EQ(positions(0)[1].opis, "B");
    EXPECT_TRUE(positions(0)[1].resources.empty());
    EXPECT_EQ(koszt_wstaw_pozycje(0, 0, b, false), 0);
    EXPECT_EQ(positions(0)[0].opis, "B");
    EXPECT_EQ(positions(0)[1].opis, "A");
    // No such element.
    EXPECT_EQ(koszt_wstaw_pozycje(5, 0, b, false), -1);

    koszt_wstaw_material(0, 1, resource('s', 7, "Koparka", 148, 1), koszt_pozycja{});
    EXPECT_EQ(positions(0)[1].resources.size(), 2u);
    koszt_wstaw_material(0, 7, resource('s', 7, "Koparka", 148, 1), koszt_pozycja{});
}

TEST_F(Positions, NewEstimatesAndElements) {
    kosztorysy& c = cost_data();
    c.estimates.clear();
    koszt_element e;
    e.opis = "Pierwszy";
    e.spec = "S";
    e.ilosc = 4;
    e.positions = {keyed("x")};
    // With no estimate open, one is made first; made by a command, it is
    // modified.
    {
        estimate_edit edit;
        EXPECT_EQ(koszt_wstaw_element(0, e), 0);
    }
    ASSERT_EQ(c.estimates.size(), 1u);
    const kosztorys& k = c.estimates[0];
    EXPECT_EQ(k.sign, 1);
    EXPECT_TRUE(k.modified);
    ASSERT_EQ(k.elements.size(), 1u);
    EXPECT_EQ(k.elements[0].opis, "Pierwszy");
    EXPECT_EQ(k.elements[0].spec, "S");
    EXPECT_DOUBLE_EQ(k.elements[0].ilosc, 4);
    EXPECT_TRUE(k.elements[0].positions.empty());
    koszt_init();
    EXPECT_EQ(c.estimates.size(), 2u);
    EXPECT_EQ(c.current_estimate, 1);
    EXPECT_FALSE(c.estimates[1].modified);
    EXPECT_EQ(koszt_wstaw_element(1, e), 0);
    EXPECT_EQ(koszt_wstaw_element(1, e), 1);
}

TEST_F(Positions, ReadingOneLibrarySection) {
    koszt_pozycja tmpl = keyed("moj", 7);
    tmpl.resources = {resource('m', 5, "Cement", 33, 400)};
    tmpl.opis = "szablon";
    // An empty path or section: the template unchanged.
    EXPECT_EQ(koszt_czytaj_poz_from_ini("", "ALIAS", tmpl).opis, "szablon");
    EXPECT_EQ(koszt_czytaj_poz_from_ini(cost_data().library_file, "", tmpl).opis, "szablon");
    // A section holding only "alias": the description "alias", every other
    // field at its default, white.
    const koszt_pozycja a = koszt_czytaj_poz_from_ini(cost_data().library_file, "TYLKO-ALIAS", tmpl);
    EXPECT_EQ(a.opis, "alias");
    EXPECT_EQ(a.kat_nazwa, "AW");
    EXPECT_EQ(a.kat_jedn, 20);
    EXPECT_EQ(a.kolor, clWhite);
    EXPECT_EQ(a.key, "moj");
    EXPECT_DOUBLE_EQ(a.ilosc, 7);
    EXPECT_EQ(a.resources.size(), 1u);
    // A missing section gives every default.
    const koszt_pozycja m = koszt_czytaj_poz_from_ini(cost_data().library_file, "BRAK", tmpl);
    EXPECT_EQ(m.opis, "Position");
    // Numbers that do not convert or do not fit, and a colour that is no
    // colour, read as their defaults.
    const koszt_pozycja z = koszt_czytaj_poz_from_ini(cost_data().library_file, "ZLE-LICZBY", tmpl);
    EXPECT_EQ(z.kat_kol, 0);
    EXPECT_EQ(z.kat_tab, 0);
    EXPECT_EQ(z.kolor, clWhite);
}

// Closing every estimate: the estimates go, the caption is reset and the
// rates of the user's settings file are read again (not while they are
// kept in the project).
TEST_F(Positions, ClosingEveryEstimate) {
    ini_write(user_settings_file(), "calc", "vat", "8");
    ini_write(user_settings_file(), "calc", "kpR", "12,5");
    for (const bool with_estimates : {true, false}) {
        SCOPED_TRACE(with_estimates);
        if (!with_estimates) cost_data().estimates.clear();
        cost_data().params.vat = 23;
        tKosztorys->tv_koszt->Items().Add(nullptr, "1. E1.");
        tKosztorys->koszt_nowy();
        EXPECT_TRUE(cost_data().estimates.empty());
        EXPECT_EQ(cost_data().current_estimate, 0);
        EXPECT_EQ(tKosztorys->tv_koszt->Items().Count(), 0);
        EXPECT_EQ(tKosztorys->Caption(), "Kosztorys — Halvoren"_cp);
        EXPECT_EQ(cost_data().params.vat, 8);
        EXPECT_DOUBLE_EQ(cost_data().params.kpR, 12.5);
    }
    cost_data().SaveCalcParamsInHLV = true;
    cost_data().params.vat = 23;
    tKosztorys->koszt_nowy();
    EXPECT_EQ(cost_data().params.vat, 23);
}
