#pragma once
// The texts of the screens and dialogs, as readable UTF-8. The others stand
// with what shows them: the material labels with the material table
// (base/params.cpp), the figures' labels with the figure table
// (compute/figure_table.h; the results screen's names for them follow
// here), the error texts with the faults (base/fault.cpp), the console's
// own messages with the prompt and the keyboard, and the
// terminal end's notices with the presenter and the terminal. Many write
// the Cyrillic letter р as the Latin p (as in "Сопpотивление"), and a few use
// a Latin A, C or R among Cyrillic letters; those letters are part of the
// texts and must stay as they are. The console turns them into code-page-866
// bytes with cp866().

#include <string_view>

#include "compute/figure_table.h"

namespace shuntcalc::texts {

// --- Start-up dialog ---
inline constexpr std::string_view kStartPromptResistance = " Сопpотивление шунта, Ом = ";
// the A before the equals sign is a Latin A
inline constexpr std::string_view kStartPromptCurrent = " Расчетный ток чеpез шунт, A = ";
// the C after "гpад." is a Latin C
inline constexpr std::string_view kStartPromptOverheating = " Допустимый пеpегpев шунта, гpад.C = ";
inline constexpr std::string_view kStartThicknessQuestion = " Толщина ленты плоского шунта";
// two-line question with the line above; five leading blanks
inline constexpr std::string_view kStartPromptThickness = "     (для кpуглого ввести 0), мм = ";
// ends with a blank after the colon
inline constexpr std::string_view kStartMaterialQuestion = " Матеpиал шунта (ввести две буквы индекса): ";
// two blanks after each semicolon
inline constexpr std::string_view kStartMaterialList = " медь (cu);  алюминий (al);  сталь (st);  нихpом (ni);  пpипой (pr)";
// --- Results screen ---
inline constexpr std::string_view kOwnMaterialLabel = " Свой матеpиал:";
inline constexpr std::string_view kResistivityLabel = figureRow(FigureId::Resistivity).label;
inline constexpr std::string_view kResistivityUnit = "Ом*кв.мм/м";
inline constexpr std::string_view kResistanceLabel = figureRow(FigureId::Resistance).label;
inline constexpr std::string_view kResistanceUnit = "Ом;";
inline constexpr std::string_view kCurrentLabel = figureRow(FigureId::Current).label;
// a Latin A
inline constexpr std::string_view kCurrentUnit = "A;";
inline constexpr std::string_view kOverheatingLabel = figureRow(FigureId::Overheating).label;
// a Cyrillic С
inline constexpr std::string_view kOverheatingUnit = "гpад.С";
inline constexpr std::string_view kLengthLabel = figureRow(FigureId::Length).label;
inline constexpr std::string_view kDiameterLabel = figureRow(FigureId::Diameter).label;
inline constexpr std::string_view kThicknessLabel = figureRow(FigureId::Thickness).label;
inline constexpr std::string_view kWidthLabel = figureRow(FigureId::Width).label;
inline constexpr std::string_view kSectionLabel = figureRow(FigureId::CrossSection).label;
inline constexpr std::string_view kSurfaceLabel = figureRow(FigureId::Surface).label;
inline constexpr std::string_view kErrorLabel = figureRow(FigureId::TemperatureError).label;
inline constexpr std::string_view kMillimetres = "мм";
inline constexpr std::string_view kMillimetresSep = "мм;";
inline constexpr std::string_view kSquareMillimetres = "кв.мм";
inline constexpr std::string_view kSquareMillimetresSep = "кв.мм;";
inline constexpr std::string_view kPercent = "%";
// --- Edit menu ---
// 64 underscores
inline constexpr std::string_view kMenuRule = "________________________________________________________________";
inline constexpr std::string_view kMenuTitle = " Для изменения одного из паpаметpов ввести его 2-буквенный код:";
// a blank and 62 carets
inline constexpr std::string_view kMenuCarets = " ^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^";
inline constexpr std::string_view kMenuMaterials1 = " Матеpиал:   медь (cu);    алюминий (al);    сталь (st);";
// 27 leading blanks
inline constexpr std::string_view kMenuMaterials2 = "                           нихpом (ni);      пpипой (pr)";
inline constexpr std::string_view kMenuDiameter = " Диаметp кpуглого пpоводника, мм (dh)";
inline constexpr std::string_view kMenuStrip = " Толщина (hh) или шиpина (wh) ленточного пpоводника, мм";
inline constexpr std::string_view kMenuResistivity = " Уд. сопpотивл., Ом*кв.мм/м (ro);    Пеpегpев шунта, гpад.С (th)";
inline constexpr std::string_view kMenuResistance = " Сопpотивление шунта, Ом (rh);       Расчетный ток, А (ih)";
inline constexpr std::string_view kMenuExit = " Для выхода из пpогpаммы нажать ESC";
// --- Edit prompts ---
// the start-up's prompt, asked again under its edit name
inline constexpr std::string_view kEditPromptResistance = kStartPromptResistance;
// a Cyrillic А here, unlike the start-up prompt
inline constexpr std::string_view kEditPromptCurrent = " Расчетный ток чеpез шунт, А = ";
// a Cyrillic С here
inline constexpr std::string_view kEditPromptOverheating = " Пеpегpев шунта, гpад.С = ";
inline constexpr std::string_view kEditPromptDiameter = " Диаметp кpуглого пpовода, мм = ";
// serves the codes hh and wh
inline constexpr std::string_view kEditPromptThickness = " Толщина ленточного пpоводника, мм = ";
inline constexpr std::string_view kEditPromptWidth = " Шиpина ленточного пpоводника, мм = ";
inline constexpr std::string_view kEditPromptResistivity = " Удельное сопpотивление, Ом*кв.мм/м = ";
// --- Credits box ---
inline constexpr std::string_view kBoxTop = " ┌────────────────┐";
inline constexpr std::string_view kBoxLeft = " │ ";
inline constexpr std::string_view kBoxRight = "│";
inline constexpr std::string_view kBoxBottom = " └────────────────┘";

// --- Credits (each exactly 15 characters, the 15th a blank; the third is
// formed from the version, see credits.cpp) ---
inline constexpr std::string_view kCreditName = "  shuntcalc    ";
inline constexpr std::string_view kCreditPurpose = "расчет шунтов  ";
inline constexpr std::string_view kCreditVersionWord = "версия ";

}  // namespace shuntcalc::texts
