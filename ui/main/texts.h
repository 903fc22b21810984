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

// The controls' captions, hints (shown under the pointer, and a screen reader's description)
// and the names a screen reader gives the controls that show no caption.
inline constexpr char16_t kAboutCaption[] = u"О Программе";
inline constexpr char16_t kAboutHint[] = u"О Программе";
inline constexpr char16_t kWebSiteCaption[] = u" На Сайт ";
inline constexpr char16_t kWebSiteHint[] = u"Перейти на сайт";
inline constexpr char16_t kHelpCaption[] = u" Справка ";
inline constexpr char16_t kHelpHint[] = u"Показать справку";
inline constexpr char16_t kMinimizeCaption[] = u" Свернуть ";
inline constexpr char16_t kMinimizeHint[] = u"Свернуть приложение";
inline constexpr char16_t kExitCaption[] = u" Выход ";
inline constexpr char16_t kExitHint[] = u"Выйти из программы";

inline constexpr char16_t kOkCaption[] = u"OK";
inline constexpr char16_t kOkHint[] = u"Нажми и проверь!";
inline constexpr char16_t kClearCaption[] = u"Очистить";
inline constexpr char16_t kClearHint[] = u"Очистка полей ввода";

inline constexpr char16_t kSeriesName[] = u"Серия";
inline constexpr char16_t kSeriesHint[] = u"Вводим две буковки";
inline constexpr char16_t kDigitsName[] = u"Цифры";
inline constexpr char16_t kDigitsHint[] = u"Вводим циферки";
inline constexpr char16_t kResultName[] = u"Введенный номерок";
inline constexpr char16_t kResultHint[] = u"Последний введенный номерок";
inline constexpr char16_t kProgressName[] = u"Прогресс";
inline constexpr char16_t kProgressHint[] = u"Прогресс сверки с базой номеров";

// The pop-up menu: its items, and the name a screen reader gives the menu, which nothing shows.
inline constexpr char16_t kAboutItem[] = u"О программе";
inline constexpr char16_t kHelpItem[] = u"Справка";
inline constexpr char16_t kWebSiteItem[] = u"На сайт";
inline constexpr char16_t kMinimizeItem[] = u"Свернуть ";
inline constexpr char16_t kExitItem[] = u"Выход";
inline constexpr char16_t kMenuName[] = u"Команды";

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
