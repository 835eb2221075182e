#include "shell/catalogue.h"

namespace shell {

// The rows of this issue. The articles themselves are in issue/articles (text)
// and in the pack (pictures). The rows set the table's size, so a row missing
// or one too many does not compile.
// clang-format off
const std::array<ArticleEntry, kArticleCount + 1> ArticleCatalogue = std::to_array<ArticleEntry>({
    //  Title                  FileName
    {"", ""},  // rows count from 1
    {"UNOFFICIAL BBS",      "LISTE.BBS"},     // 1
    {"CREDITS",             "CREDITS.TXT"},   // 2
    {"THE EDITO",           "EDITO.TXT"},     // 3
    {"FRONT NEWS",          "FRONT.TXT"},     // 4
    {"CHARTS",              "CHARTS.TXT"},    // 5
    {"CONCERTS",            "FESTIVAL.TXT"},  // 6
    {"MUSICOLUMN",          "music.txt"},     // 7
    {"DEMO REVIEW 1",       "rev-demo.txt"},  // 8
    {"DEMO REVIEW 2",       "rev-dem2.txt"},  // 9
    {"DEMO REVIEW 3",       "rev-dem3.txt"},  // 10
    {"AWARDS",              "award.txt"},     // 11
    {"MORE ON CREATIVITY",  "creativ.txt"},   // 12
    {"QUILLFIRE SPEAKS",    "quill.txt"},     // 13
    {"BURPS, OOPS !",       "burps.txt"},     // 14
    {"GUIDE TO LANGUAGES",  "lamers.txt"},    // 15
    {"HAPPY TEST",          "test.txt"},      // 16
    {"NO MORE RIPPING",     "stop-rip.txt"},  // 17
    {"GLUEWORKS PARTY",     "glue-pty.txt"},  // 18
    {"ULTRASOUND",          "ultrasnd.txt"},  // 19
    {"OCTAVIA REVIEW",      "octavia.txt"},   // 20
    {"OCTAVIA STRIKES",     "octavia2.txt"},  // 21
    {"FAX",                 "fax.txt"},       // 22
    {"VISTA PRO XAMPLE",    "fractal.VGA"},   // 23
    {"3-D TRNSALATIONS",    "3d.VGA"},        // 24
    {"ZYMOTIC INTERVIEW",   "int-zym.txt"},   // 25
    {"OBLONG INTERVIEW",    "int-obl.txt"},   // 26
    {"SKURVY INTERVIEW",    "int-skv.txt"},   // 27
    {"MAGENTIX INTERVIEW",  "int-mag.txt"},   // 28
    {"GLIMMER INTERVIEW",   "int-gli.txt"},   // 29
    {"PARSNIP INTERVIEW",   "int-par.txt"},   // 30
    {"ZYMOTIC ADVERT",      "ADV-ZYM.VGA"},   // 31
    {"RUSTBUCKET ADVERT",   "ADV-RUST.VGA"},  // 32
    {"QUINTARO'S ADVERT",   "ADV-NFO.VGA"},   // 33
    {"GLIMMER'S ADVERT",    "ADV-GLIM.VGA"},  // 34
    {"OBLONG ADVERT",       "ADV-OBL.VGA"},   // 35
    {"BYTE BARN ADVERT",    "ADV-BARN.VGA"},  // 36
    {"PARSNIP'S ADVERT",    "ADV-PARS.VGA"},  // 37
});
// clang-format on

CatalogueState Catalogue;

void ResetCatalogue() { Catalogue = CatalogueState{}; }

bool IsPictureArticle(const ArticleEntry& entry) {
  return !entry.FileName.empty() && entry.FileName[entry.FileName.size() - 1] == 'A';
}

}  // namespace shell
