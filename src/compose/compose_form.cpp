/*
 * Sets up the window's name, size and designed captions, and switches its control and message
 * texts between languages.
 */
#include "compose/compose_form.h"

#include "app/captions.h"

namespace vesk {

TForm2::TForm2(Dialogs& dialogs) : QWidget(nullptr), dialogs_(dialogs) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QString());
  resize(1121, 655);
  setMinimumSize(850, 550);
  ApplyDesignedCaptions(this, "TForm2");
}

void TForm2::ApplyLanguage(Language language) { ApplyCaptions(this, "TForm2", language); }

void TForm2::SetMessageLanguage(int index) {
  // Index 1 gives Russian and other values English; message fields not assigned below keep the
  // text they had.
  const MessageTexts texts = MessagesFor(index == 1 ? Language::kRussian : Language::kEnglish);
  messages_.compositing_error = texts.compositing_error;
  messages_.object_not_selected = texts.object_not_selected;
  messages_.field_not_empty = texts.field_not_empty;
}

void TForm2::HideSpareColumns() {}

}  // namespace vesk
