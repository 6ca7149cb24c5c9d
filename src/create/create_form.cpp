/*
 * Sets up a parentless window with its starting and least sizes, and switches its captions and
 * message texts by language.
 */
#include "create/create_form.h"

#include "app/captions.h"

namespace vesk {

TForm3::TForm3(Dialogs& dialogs) : QWidget(nullptr), dialogs_(dialogs) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(QString());
  resize(1017, 655);
  setMinimumSize(800, 550);
  ApplyDesignedCaptions(this, "TForm3");
}

void TForm3::ApplyLanguage(Language language) { ApplyCaptions(this, "TForm3", language); }

// Index 1 picks the Russian texts, any other value the English ones; only the messages assigned
// here change.
void TForm3::SetMessageLanguage(int index) {
  const MessageTexts texts = MessagesFor(index == 1 ? Language::kRussian : Language::kEnglish);
  messages_.sketch_needed = texts.sketch_needed;
  messages_.name_needed = texts.name_needed;
  messages_.no_poly = texts.no_poly;
  messages_.background_details = texts.background_details;
}

void TForm3::SetArrowCaptions() {}

}  // namespace vesk
