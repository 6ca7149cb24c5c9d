// The Russian catalogue translates every text of the interface: a text added to the sources but
// not to translations/veskvol_ru.ts would show in English in the Russian interface.

#include "shared/ui_texts.h"

#include <gtest/gtest.h>

#include <set>

namespace vesk::test {
namespace {

// Texts that read the same in both languages.
// The language box names each language in itself.
const std::set<QString> kSameInBoth = {"X", "Y", "Z", "h", "POLY:", "%1, %2", "English", "Русский"};

template <typename Texts>
void ExpectEveryFieldTranslated(const Texts& english, const Texts& russian, const char* what) {
  static_assert(sizeof(Texts) % sizeof(QString) == 0);
  const auto* en = reinterpret_cast<const QString*>(&english);
  const auto* ru = reinterpret_cast<const QString*>(&russian);
  for (size_t i = 0; i < sizeof(Texts) / sizeof(QString); ++i) {
    if (kSameInBoth.contains(en[i])) continue;
    EXPECT_NE(en[i], ru[i]) << what << " field " << i << ": " << en[i].toStdString();
  }
}

TEST(UiTextsTest, TheRussianCatalogueTranslatesEveryCaptionAndMessage) {
  for (const CaptionRow& row : CaptionTable()) {
    const QString english = row.Text(Language::kEnglish);
    EXPECT_EQ(english, QString::fromUtf8(row.english)) << row.control;
    if (kSameInBoth.contains(english)) continue;
    EXPECT_NE(row.Text(Language::kRussian), english) << row.form << " " << row.control;
  }
  ExpectEveryFieldTranslated(MessagesFor(Language::kEnglish), MessagesFor(Language::kRussian),
                             "messages");
  ExpectEveryFieldTranslated(MissionFileTextsFor(Language::kEnglish),
                             MissionFileTextsFor(Language::kRussian), "mission file texts");
  ExpectEveryFieldTranslated(CheckTextsFor(Language::kEnglish), CheckTextsFor(Language::kRussian),
                             "check texts");
  ExpectEveryFieldTranslated(EditTextsFor(Language::kEnglish), EditTextsFor(Language::kRussian),
                             "edit texts");
  EXPECT_EQ(EditTextsFor(Language::kRussian).editing_off,
            "Чтобы менять миссию, отметьте «редактировать табло» в главном окне.");
  // The designed texts stay what the windows are built with, apart from any catalogue.
  EXPECT_EQ(DesignedText("MainWindow", "Button8"), "Сброс 2");
  EXPECT_EQ(CaptionText("MainWindow", "Button8", Language::kRussian), "Сброс");
  EXPECT_EQ(InitialMessages().no_poly, "Не создано ни одного POLY.");
  EXPECT_EQ(MessagesFor(Language::kRussian).no_poly, "Добавьте POLY!");
}

}  // namespace
}  // namespace vesk::test
