#include "compose/compose_window.h"

#include "app/captions.h"

namespace vesk {

ComposeWindow::ComposeWindow(Dialogs& dialogs, Settings& settings)
    : QWidget(nullptr), dialogs_(dialogs), settings_(settings) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QString());
  resize(1121, 655);
  setMinimumSize(850, 550);
  ApplyDesignedCaptions(this, "TForm2");
}

void ComposeWindow::ApplyLanguage(Language language) { ApplyCaptions(this, "TForm2", language); }

void ComposeWindow::SetMessageLanguage(int index) {
  const MessageTexts texts = MessagesFor(index == 1 ? Language::kRussian : Language::kEnglish);
  messages_.compositing_error = texts.compositing_error;
  messages_.object_not_selected = texts.object_not_selected;
  messages_.field_not_empty = texts.field_not_empty;
}

void ComposeWindow::HideSpareColumns() {}

}  // namespace vesk
