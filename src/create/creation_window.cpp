#include "create/creation_window.h"

#include "app/captions.h"

namespace vesk {

CreationWindow::CreationWindow(Dialogs& dialogs, Settings& settings)
    : QWidget(nullptr), dialogs_(dialogs), settings_(settings) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(QString());
  resize(1017, 655);
  setMinimumSize(800, 550);
  ApplyDesignedCaptions(this, "TForm3");
}

void CreationWindow::ApplyLanguage(Language language) { ApplyCaptions(this, "TForm3", language); }

void CreationWindow::SetMessageLanguage(int index) {
  const MessageTexts texts = MessagesFor(index == 1 ? Language::kRussian : Language::kEnglish);
  messages_.sketch_needed = texts.sketch_needed;
  messages_.name_needed = texts.name_needed;
  messages_.no_poly = texts.no_poly;
  messages_.background_details = texts.background_details;
}

void CreationWindow::SetArrowCaptions() {}

}  // namespace vesk
