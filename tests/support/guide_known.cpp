// The known disagreements of the program with the user guide's quantities
// (support/guide_check.h): each by its project, place, figure and the two
// values as printed, with the issue item that mends it. A listed one is
// told on the standard output; one the project no longer shows fails, so
// that the commit that mends it takes it off. A disagreement is listed only
// once worked out by hand which of the two is wrong (the comments give the
// arithmetic); "new" marks a fault the issue does not name yet.
#include "platform/cp1250.h"
#include "support/guide_check.h"

namespace guide_check {

const std::vector<disagreement>& known_disagreements() {
    static const std::vector<disagreement> list = {
        // An inspection chamber 3.00 m high to the design ground over an existing
        // ground 0.375 m lower: the walls take 0.375 x 2 x pi x 0.35 = 0.82 m2 more
        // and the body in the backfill reaches the existing ground only.
        {"golden.hlv", "statistics of Sieć kanalizacyjna"_cp, "trench walls", "86.52", "87.35",
         "92 new: a chamber whose body rises above the existing ground"},
        {"golden.hlv", "statistics of the project", "trench walls", "86.52", "87.35",
         "92 new: a chamber whose body rises above the existing ground"},
        {"golden.hlv", "templates", "@_stat_aobjetosc_zasypki", "33.11", "33.16",
         "92 new: a chamber whose body rises above the existing ground"},

        // A level step at a node without a sump added to the pipe's metres: the
        // guide bills "the length of every section" (sewer_sumps.hlv: K1 99.10/98.60
        // and 30 + 25 + 25 + 20 + 30 + 30 = 160.00 m where the bill has 160.50).
        {"seed 1", "bill of Kanał deszczowy 1"_cp, "Rura PE 100 90", "25.83", "25.68", "92 item 3"},
        {"seed 1", "bill of deszcz", "Rura PE 100 90", "25.83", "25.68", "92 item 3"},
        {"seed 1", "bill of the project", "Rura PE 100 90", "25.83", "25.68", "92 item 3"},
        {"seed 6", "bill of Odgałęzienie 2"_cp, "Rura PVC-U 160", "40.04", "38.41", "92 item 3"},
        {"seed 6", "bill of inny", "Rura PVC-U 160", "40.04", "38.41", "92 item 3"},
        {"seed 6", "bill of the project", "Rura PVC-U 160", "40.04", "38.41", "92 item 3"},
        {"sewer_sumps.hlv", "bill of Kanał sanitarny KS1"_cp, "Rura  200", "160.50", "160.00", "92 item 3"},
        {"sewer_sumps.hlv", "bill of deszcz", "Rura  200", "160.50", "160.00", "92 item 3"},
        {"sewer_sumps.hlv", "bill of the project", "Rura  200", "160.50", "160.00", "92 item 3"},
        {"seed 22", "bill of Kanał deszczowy 1"_cp, "Pipe beton C40/50 400", "153.09", "151.61", "92 item 3"},
        {"seed 22", "bill of storm water", "Pipe beton C40/50 400", "153.09", "151.61", "92 item 3"},
        {"seed 22", "bill of the project", "Pipe beton C40/50 400", "153.09", "151.61", "92 item 3"},

        // The geotextile of a drainage field, drain length x Wd, on no bill line.
        {"seed 1", "bill of Oczyszczalnia przydomowa", "geowłóknina"_cp, "(no line)", "67.20", "92 item 9"},
        {"seed 1", "bill of kanalizacja", "geowłóknina"_cp, "(no line)", "67.20", "92 item 9"},
        {"seed 1", "bill of the project", "geowłóknina"_cp, "(no line)", "67.20", "92 item 9"},
        {"seed 10", "bill of Oczyszczalnia przydomowa", "geowłóknina"_cp, "(no line)", "14.00", "92 item 9"},
        {"seed 10", "bill of kanalizacja", "geowłóknina"_cp, "(no line)", "14.00", "92 item 9"},
        {"seed 10", "bill of the project", "geowłóknina"_cp, "(no line)", "14.00", "92 item 9"},
        {"seed 14", "bill of Oczyszczalnia przydomowa", "geowłóknina"_cp, "(no line)", "172.80", "92 item 9"},
        {"seed 14", "bill of kanalizacja", "geowłóknina"_cp, "(no line)", "172.80", "92 item 9"},
        {"seed 14", "bill of the project", "geowłóknina"_cp, "(no line)", "172.80", "92 item 9"},
        {"seed 17", "bill of Oczyszczalnia przydomowa", "geotextile", "(no line)", "91.20", "92 item 9"},
        {"seed 17", "bill of sewer", "geotextile", "(no line)", "91.20", "92 item 9"},
        {"seed 17", "bill of the project", "geotextile", "(no line)", "91.20", "92 item 9"},
        {"seed 2", "bill of Oczyszczalnia przydomowa", "geotextile", "(no line)", "32.16", "92 item 9"},
        {"seed 2", "bill of sewer", "geotextile", "(no line)", "32.16", "92 item 9"},
        {"seed 2", "bill of the project", "geotextile", "(no line)", "32.16", "92 item 9"},
        {"seed 3", "bill of Oczyszczalnia przydomowa", "geowłóknina"_cp, "(no line)", "75.00", "92 item 9"},
        {"seed 3", "bill of kanalizacja", "geowłóknina"_cp, "(no line)", "75.00", "92 item 9"},
        {"seed 3", "bill of the project", "geowłóknina"_cp, "(no line)", "75.00", "92 item 9"},
        {"the treatment job", "bill of O", "geowłóknina"_cp, "(no line)", "86.40", "92 item 9"},
        {"the treatment job", "bill of the project", "geowłóknina"_cp, "(no line)", "86.40", "92 item 9"},
        {"treatment_plant.hlv", "bill of deszcz", "geowłóknina"_cp, "(no line)", "19.20", "92 item 9"},
        {"treatment_plant.hlv", "bill of the project", "geowłóknina"_cp, "(no line)", "19.20", "92 item 9"},
        {"treatment_plant.hlv", "bill of Ścieki bytowe"_cp, "geowłóknina"_cp, "(no line)", "19.20", "92 item 9"},
        {"treatment_scheme.hlv", "bill of Oczyszczalnia – drenaż"_cp, "geowłóknina"_cp, "(no line)", "31.20",
         "92 item 9"},
        {"treatment_scheme.hlv", "bill of the project", "geowłóknina"_cp, "(no line)", "31.20", "92 item 9"},
        {"seed 20", "bill of Oczyszczalnia przydomowa", "geotextile", "(no line)", "16.80", "92 item 9"},
        {"seed 20", "bill of sewer", "geotextile", "(no line)", "16.80", "92 item 9"},
        {"seed 20", "bill of the project", "geotextile", "(no line)", "16.80", "92 item 9"},

        // Soil to replace at a manhole taken off with the diameter of the pipe
        // leaving the node, where the guide takes the one on its inflow side
        // (sewer_sumps.hlv, S7: (0.25 - 0.20) x S = 0.05 x 1.40 = 0.07 less).
        {"seed 1", "statistics of Kanał deszczowy 1"_cp, "soil to replace", "56.51", "56.76", "92 item 4"},
        {"seed 1", "statistics of the project", "soil to replace", "130.93", "131.18", "92 item 4"},
        {"seed 12", "statistics of Kanał sanitarny 4"_cp, "soil to replace", "65.99", "66.31", "92 item 4"},
        {"seed 12", "statistics of the project", "soil to replace", "186.84", "187.16", "92 item 4"},
        {"seed 2", "statistics of Przyłącze kanalizacyjne 2"_cp, "soil to replace", "72.62", "72.99", "92 item 4"},
        {"seed 2", "statistics of Przyłącze kanalizacyjne 3"_cp, "soil to replace", "12.89", "12.86", "92 item 4"},
        {"seed 2", "statistics of the project", "soil to replace", "142.97", "143.32", "92 item 4"},
        {"seed 4", "statistics of Kanał sanitarny 4"_cp, "soil to replace", "37.10", "36.97", "92 item 4"},
        {"seed 4", "statistics of the project", "soil to replace", "55.83", "55.70", "92 item 4"},
        {"seed 5", "statistics of Rurociąg drenarski 1"_cp, "soil to replace", "77.00", "77.37", "92 item 4"},
        {"seed 5", "statistics of the project", "soil to replace", "116.38", "116.76", "92 item 4"},
        {"seed 6", "statistics of Odgałęzienie 2"_cp, "soil to replace", "30.21", "30.26", "92 item 4"},
        {"seed 6", "statistics of Rurociąg 1"_cp, "soil to replace", "124.77", "124.92", "92 item 4"},
        {"seed 6", "statistics of the project", "soil to replace", "311.54", "311.73", "92 item 4"},
        {"seed 8", "statistics of Kanał deszczowy 1"_cp, "soil to replace", "45.61", "45.12", "92 item 4"},
        {"seed 8", "statistics of the project", "soil to replace", "82.14", "81.66", "92 item 4"},
        {"sewer_sumps.hlv", "statistics of Kanał sanitarny KS1"_cp, "soil to replace", "113.74", "113.81", "92 item 4"},
        {"sewer_sumps.hlv", "statistics of the project", "soil to replace", "141.77", "141.84", "92 item 4"},
        {"the whole job", "statistics of profil1", "soil to replace", "34.23", "34.18", "92 item 4"},
        {"the whole job", "statistics of profil2", "soil to replace", "6.73", "6.70", "92 item 4"},
        {"the whole job", "statistics of the project", "soil to replace", "52.48", "52.39", "92 item 4"},
        {"seed 15", "statistics of Kanał deszczowy 1"_cp, "soil to replace", "70.99", "71.14", "92 item 4"},
        {"seed 15", "statistics of the project", "soil to replace", "70.99", "71.14", "92 item 4"},
        {"seed 19", "statistics of Kanał sanitarny 4"_cp, "soil to replace", "35.19", "35.11", "92 item 4"},
        {"seed 19", "statistics of Rurociąg drenarski 1"_cp, "soil to replace", "37.27", "37.30", "92 item 4"},
        {"seed 19", "statistics of the project", "soil to replace", "106.53", "106.48", "92 item 4"},

        // The backfill of a project whose distribution box is a manhole and whose
        // field has several beds: the program's is less than the guide's by under
        // 0.01 m3; not yet told which term.
        {"seed 1", "templates", "@_stat_aobjetosc_zasypki", "446.97", "446.98", "92: not decided, under 0.01"},
        {"seed 14", "templates", "@_stat_aobjetosc_zasypki", "302.29", "302.30", "92: not decided, under 0.01"},
        {"seed 17", "templates", "@_stat_aobjetosc_zasypki", "448.75", "448.76", "92: not decided, under 0.01"},
        {"seed 3", "templates", "@_stat_aobjetosc_zasypki", "199.26", "199.27", "92: not decided, under 0.01"},
        {"seed 19", "bill of Kanał sanitarny 4"_cp, "Manhole pit excavation", "1.49", "1.50",
         "92: not decided, under 0.01"},
        {"seed 19", "statistics of Kanał sanitarny 4"_cp, "excavation for manholes", "1.49", "1.50",
         "92: not decided, under 0.01"},

        // A gate valve at a node two profiles of one type share, counted in each
        // profile's bill, where the guide counts the node once in the project's.
        {"seed 11", "bill of ciepłociąg"_cp, "pieces of Zasuwa...", "2.00", "1.00",
         "92 build 3: a fitting at a joint node counted once"},
        {"seed 11", "bill of the project", "pieces of Zasuwa...", "2.00", "1.00",
         "92 build 3: a fitting at a joint node counted once"},
        {"seed 3", "bill of gazociąg"_cp, "pieces of Zasuwa...", "4.00", "3.00",
         "92 build 3: a fitting at a joint node counted once"},
        {"seed 3", "bill of the project", "pieces of Zasuwa...", "4.00", "3.00",
         "92 build 3: a fitting at a joint node counted once"},
        {"seed 4", "bill of ciepłociąg"_cp, "pieces of Zasuwa...", "3.00", "2.00",
         "92 build 3: a fitting at a joint node counted once"},
        {"seed 4", "bill of the project", "pieces of Zasuwa...", "3.00", "2.00",
         "92 build 3: a fitting at a joint node counted once"},
        {"seed 7", "bill of the project", "pieces of Gate valve...", "3.00", "2.00",
         "92 build 3: a fitting at a joint node counted once"},
        {"seed 7", "bill of water supply", "pieces of Gate valve...", "3.00", "2.00",
         "92 build 3: a fitting at a joint node counted once"},
        {"seed 24", "bill of gazociąg"_cp, "pieces of Zasuwa...", "6.00", "5.00",
         "92 build 3: a fitting at a joint node counted once"},
        {"seed 24", "bill of the project", "pieces of Zasuwa...", "8.00", "7.00",
         "92 build 3: a fitting at a joint node counted once"},

        // The infrastructure area at a manhole that another profile reaches too
        // leaves that profile's pipe in (sewer_sumps.hlv, S7: the DN 160 of KS2,
        // 0.16 x 1.36 / 2 = 0.11 more).
        {"seed 2", "statistics of Kanał sanitarny 1"_cp, "infrastructure area", "14.02", "13.64", "92 item 5"},
        {"seed 2", "statistics of the project", "infrastructure area", "109.24", "108.86", "92 item 5"},
        {"seed 5", "statistics of Rurociąg drenarski 1"_cp, "infrastructure area", "57.39", "57.14", "92 item 5"},
        {"seed 5", "statistics of Rurociąg drenarski 3"_cp, "infrastructure area", "17.10", "17.03", "92 item 5"},
        {"seed 5", "statistics of the project", "infrastructure area", "94.75", "94.43", "92 item 5"},
        {"seed 6", "statistics of Rurociąg 1"_cp, "infrastructure area", "55.98", "55.68", "92 item 5"},
        {"seed 6", "statistics of the project", "infrastructure area", "105.79", "105.49", "92 item 5"},
        {"seed 8", "statistics of Kanał deszczowy 1"_cp, "infrastructure area", "23.26", "22.95", "92 item 5"},
        {"seed 8", "statistics of the project", "infrastructure area", "53.75", "53.44", "92 item 5"},
        {"seed 9", "statistics of Kanał sanitarny 1"_cp, "infrastructure area", "36.11", "35.87", "92 item 5"},
        {"seed 9", "statistics of the project", "infrastructure area", "61.85", "61.60", "92 item 5"},
        {"sewer_sumps.hlv", "statistics of Kanał sanitarny KS1"_cp, "infrastructure area", "35.91", "35.80",
         "92 item 5"},
        {"sewer_sumps.hlv", "statistics of the project", "infrastructure area", "44.07", "43.96", "92 item 5"},
        {"the storm drain job", "statistics of profil1", "infrastructure area", "29.09", "28.89", "92 item 5"},
        {"the storm drain job", "statistics of the project", "infrastructure area", "60.29", "60.09", "92 item 5"},
        {"the whole job", "statistics of profil1", "infrastructure area", "30.09", "29.99", "92 item 5"},
        {"the whole job", "statistics of the project", "infrastructure area", "50.39", "50.30", "92 item 5"},
        {"seed 16", "statistics of Kanał sanitarny 1"_cp, "infrastructure area", "10.07", "9.97", "92 item 5"},
        {"seed 16", "statistics of the project", "infrastructure area", "20.32", "20.22", "92 item 5"},
        {"seed 18", "statistics of Rurociąg drenarski 3"_cp, "infrastructure area", "29.88", "29.51", "92 item 5"},
        {"seed 18", "statistics of the project", "infrastructure area", "96.37", "95.99", "92 item 5"},
        {"seed 19", "statistics of Kanał sanitarny 4"_cp, "infrastructure area", "29.39", "29.30", "92 item 5"},
        {"seed 19", "statistics of Rurociąg drenarski 1"_cp, "infrastructure area", "33.63", "33.35", "92 item 5"},
        {"seed 19", "statistics of the project", "infrastructure area", "83.47", "83.11", "92 item 5"},
        {"seed 20", "statistics of Rurociąg 1"_cp, "infrastructure area", "12.11", "11.88", "92 item 5"},
        {"seed 20", "statistics of the project", "infrastructure area", "43.77", "43.55", "92 item 5"},
        {"seed 22", "statistics of Kanał deszczowy 1"_cp, "infrastructure area", "68.63", "68.46", "92 item 5"},
        {"seed 22", "statistics of the project", "infrastructure area", "90.33", "90.17", "92 item 5"},

        // Differences under a hundredth not yet told to a term.
        {"seed 2", "statistics of Kanał sanitarny 1"_cp, "soil to replace", "22.30", "22.29", "92: not decided, 0.006"},
        {"seed 4", "statistics of Kanał sanitarny 4"_cp, "trench walls", "351.94", "351.95", "92: not decided, 0.006"},

        // The section ending at the collecting sump Z1 is the sand filter: the
        // program digs it as a pipe trench as well (12 m x 1.45 m x 0.80 m = 13.92 m3
        // of the 19.92) besides the filter's own pit.
        {"treatment_plant.hlv", "bill of deszcz", "Piasek - podsypka i obsypka", "16.31", "11.05",
         "92 new: the filter section D1-Z1 also dug as a pipe trench"},
        {"treatment_plant.hlv", "bill of deszcz", "Wykop liniowy", "19.92", "6.00",
         "92 new: the filter section D1-Z1 also dug as a pipe trench"},
        {"treatment_plant.hlv", "bill of the project", "Piasek - podsypka i obsypka", "27.95", "22.69",
         "92 new: the filter section D1-Z1 also dug as a pipe trench"},
        {"treatment_plant.hlv", "bill of the project", "Wykop liniowy", "52.39", "38.47",
         "92 new: the filter section D1-Z1 also dug as a pipe trench"},
        {"treatment_plant.hlv", "bill of Ścieki bytowe"_cp, "Piasek - podsypka i obsypka", "16.31", "11.05",
         "92 new: the filter section D1-Z1 also dug as a pipe trench"},
        {"treatment_plant.hlv", "bill of Ścieki bytowe"_cp, "Wykop liniowy", "19.92", "6.00",
         "92 new: the filter section D1-Z1 also dug as a pipe trench"},
        {"treatment_plant.hlv", "statistics of the project", "bedding", "6.78", "5.34",
         "92 new: the filter section D1-Z1 also dug as a pipe trench"},
        {"treatment_plant.hlv", "statistics of the project", "excavation", "221.18", "207.26",
         "92 new: the filter section D1-Z1 also dug as a pipe trench"},
        {"treatment_plant.hlv", "statistics of the project", "infrastructure area", "78.64", "77.32",
         "92 new: the filter section D1-Z1 also dug as a pipe trench"},
        {"treatment_plant.hlv", "statistics of the project", "sidefill", "21.17", "17.35",
         "92 new: the filter section D1-Z1 also dug as a pipe trench"},
        {"treatment_plant.hlv", "statistics of the project", "soil to replace", "53.07", "47.70",
         "92 new: the filter section D1-Z1 also dug as a pipe trench"},
        {"treatment_plant.hlv", "statistics of the project", "trench excavation", "52.39", "38.47",
         "92 new: the filter section D1-Z1 also dug as a pipe trench"},
        {"treatment_plant.hlv", "statistics of the project", "trench walls", "353.83", "319.03",
         "92 new: the filter section D1-Z1 also dug as a pipe trench"},
        {"treatment_plant.hlv", "statistics of the project", "turf", "114.78", "105.18",
         "92 new: the filter section D1-Z1 also dug as a pipe trench"},
        {"treatment_plant.hlv", "statistics of Ścieki bytowe"_cp, "bedding", "3.33", "1.89",
         "92 new: the filter section D1-Z1 also dug as a pipe trench"},
        {"treatment_plant.hlv", "statistics of Ścieki bytowe"_cp, "excavation", "188.71", "174.79",
         "92 new: the filter section D1-Z1 also dug as a pipe trench"},
        {"treatment_plant.hlv", "statistics of Ścieki bytowe"_cp, "infrastructure area", "76.74", "75.42",
         "92 new: the filter section D1-Z1 also dug as a pipe trench"},
        {"treatment_plant.hlv", "statistics of Ścieki bytowe"_cp, "sidefill", "12.98", "9.16",
         "92 new: the filter section D1-Z1 also dug as a pipe trench"},
        {"treatment_plant.hlv", "statistics of Ścieki bytowe"_cp, "soil to replace", "41.31", "35.94",
         "92 new: the filter section D1-Z1 also dug as a pipe trench"},
        {"treatment_plant.hlv", "statistics of Ścieki bytowe"_cp, "trench excavation", "19.92", "6.00",
         "92 new: the filter section D1-Z1 also dug as a pipe trench"},
        {"treatment_plant.hlv", "statistics of Ścieki bytowe"_cp, "trench walls", "270.03", "235.23",
         "92 new: the filter section D1-Z1 also dug as a pipe trench"},
        {"treatment_plant.hlv", "statistics of Ścieki bytowe"_cp, "turf", "91.78", "82.18",
         "92 new: the filter section D1-Z1 also dug as a pipe trench"},
        {"treatment_plant.hlv", "templates", "@_stat_aobjetosc_zasypki", "171.56", "163.02",
         "92 new: the filter section D1-Z1 also dug as a pipe trench"},

        // A drop the program gives or leaves out against the guide's rule: a pipe
        // entering a manhole whose bottom lies under its outlet (seed 13, X2:
        // 114.657 - (114.277 - 0.46) = 0.84 m over the bottom, over the 0.50
        // threshold, no drop), and a drop of the pipe that leaves M3 by its
        // levels (seed 19: 131.034 down to 130.947 at M7) with the diameter of
        // another profile's pipe (DN 125 for the DN 400).
        {"seed 13", "bill of Rurociąg 1"_cp, "Drop pipe dia. 160 mm, height 0.84 m", "(no line)", "1.00", "92 item 2"},
        {"seed 13", "bill of other", "Drop pipe dia. 160 mm, height 0.84 m", "(no line)", "1.00", "92 item 2"},
        {"seed 13", "bill of the project", "Drop pipe dia. 160 mm, height 0.84 m", "(no line)", "1.00", "92 item 2"},
        {"seed 19", "bill of Dren boczny 2", "Drop pipe dia. 125 mm, height 0.71 m", "1.00", "(no line)", "92 item 2"},
        {"seed 19", "bill of land drainage", "Drop pipe dia. 125 mm, height 0.71 m", "1.00", "(no line)", "92 item 2"},
        {"seed 19", "bill of the project", "Drop pipe dia. 125 mm, height 0.71 m", "1.00", "(no line)", "92 item 2"},
    };
    return list;
}

}  // namespace guide_check
