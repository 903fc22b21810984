#pragma once

#include "generated/version.h"

// The program's own words. Blanks and periods are part of the texts.

namespace bankolt::texts {

inline constexpr char16_t kApplicationTitle[] = u"Bankolt v" BANKOLT_VERSION;
inline constexpr char16_t kMainCaption[] = u"Bankolt";
// The application id: the name of the desktop entry, the icons and the AppStream file, by which
// desktops match the program's windows to them.
inline constexpr char kApplicationId[] = "org.example.Bankolt";

// Start-up's own answers where the program cannot run as asked.
inline constexpr char kNoDisplay[] =
    "bankolt: не найден дисплей: программе нужен рабочий стол (X11 или Wayland).\n";
inline constexpr char16_t kOtherCopyUnreachable[] = u"Bankolt уже запущен, но не отвечает.\n"
                                                    u"Закройте запущенную программу и откройте её снова.";

// The author's web page, offered by the web site command and by the failure box.
inline constexpr char kWebSite[] = "https://www.example.org/bankolt/";
inline constexpr char kHelpFile[] = "help.htm";

inline constexpr char16_t kPromptInitial[] = u"Введите номер:  ";
inline constexpr char16_t kPromptCleared[] = u"Введите номер: ";
inline constexpr char16_t kPromptChecked[] = u"Введенный номерок:";

// What the entry fields tell of a key they refuse. A capital letter is a Russian letter typed the
// wrong way, and the notice says how to type it.
inline constexpr char16_t kSeriesRefused[] = u"Не принято. Только русские буквы";
inline constexpr char16_t kCapitalRefused[] =
    u"Не принято. Нужны строчные буквы: выключите Caps Lock и не держите Shift";
inline constexpr char16_t kDigitsRefused[] = u"Не принято. Только цифры";

inline constexpr char16_t kResultCaption[] = u"Результат....";
inline constexpr char16_t kCounterfeit[] = u"У вас в руках ФАЛЬШИВКА - Звоните немедленно 02\n"
                                           u"Номерок скопирован в буфер обмена!";
inline constexpr char16_t kNotFound[] = u"Возможно купюра не фальшивая\n"
                                        u"За более подробной информацией обратитесь к разделу СПРАВКА";
inline constexpr char16_t kFailure[] = u"Приношу свои извинения за неудобство, в программе произошел сбой.\n"
                                       u"Программа будет закрыта. Зайдите на сайт и скачайте новую версию.\n"
                                       u"\"Да\" - зайти сейчас, \"Нет\" - Выход.";
// A box without a caption of its own shows the desktop's word for an untitled error box.
inline constexpr char16_t kUntitledErrorCaption[] = u"Ошибка";

} // namespace bankolt::texts
