#include "app/app_start.h"

#include <QCoreApplication>
#include <QDir>

#include "app/settings.h"

namespace vesk {

Windows CreateWindows(const AppEnvironment& environment) {
  Windows windows;
  windows.form1 = std::make_unique<TForm1>(environment);
  windows.form2 = std::make_unique<TForm2>(*environment.dialogs);
  windows.form3 = std::make_unique<TForm3>(*environment.dialogs);
  windows.form1->SetOtherWindows(windows.form2.get(), windows.form3.get());
  return windows;
}

AppEnvironment ProgramEnvironment(Dialogs* dialogs) {
  AppEnvironment environment;
  environment.dialogs = dialogs;
  environment.program_folder =
      QDir::toNativeSeparators(QDir(QCoreApplication::applicationDirPath()).absolutePath()) +
      QDir::separator();
  environment.settings_folder = SettingsFolderFor(environment.program_folder);
  return environment;
}

}  // namespace vesk
