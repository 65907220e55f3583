#pragma once

// The named colours of the screens, as ARGB values (opacity in the top byte). Names that share
// one value are one colour under several names. Every named colour here is opaque, so a QColor
// built from one (QColor c = CommonColor::textColor) keeps it exactly; CommonColor::shade gives the
// see-through blacks of presses, shadows and barriers. No other file writes a colour as a number:
// the screens take theirs from here, from the palette or from the style sheet of
// app/widgets/app_style.h, which are built from these.

#include <QRgb>

namespace brevane {

namespace CommonColor {
inline constexpr QRgb disabled = 0xFFEEEEEE;
inline constexpr QRgb textColor = 0xFF212121;
inline constexpr QRgb kTextColor = 0xFF757575;
inline constexpr QRgb bittersweet = 0xFFFF7272;
inline constexpr QRgb greyDark = 0xFF474747;
inline constexpr QRgb greyBorder = 0xFF7E7E7E;
inline constexpr QRgb greyLight = 0xFFEEEEEE;
inline constexpr QRgb malachite = 0xFF00C853;
inline constexpr QRgb salomie = 0xFFFFE082;
inline constexpr QRgb ttcheck = salomie;
inline constexpr QRgb pictonBlue = 0xFF42A5F5;
inline constexpr QRgb tableReserved = pictonBlue;
inline constexpr QRgb tableReady = 0xFFEFEBE9;
inline constexpr QRgb tableEscort = 0xFFFFEE58;
inline constexpr QRgb tableMomo = 0xFFF48FB1;
inline constexpr QRgb tableCheck = 0xFFFFB74D;
inline constexpr QRgb tableOrder = 0xFF9CCC65;
inline constexpr QRgb tableMerge = 0xFFD8AAFD;
inline constexpr QRgb printCheck = 0xFFE91E63;
inline constexpr QRgb printError = 0xFFF57F17;
inline constexpr QRgb cerulean = 0xFF0C93D6;
inline constexpr QRgb hover = 0xFF80D6FF;
inline constexpr QRgb anakiwa = hover;
inline constexpr QRgb lightBlue = 0xFFD2F2FF;
inline constexpr QRgb deYork = 0xFF81C784;
inline constexpr QRgb yellowOrange = 0xFFFFAE35;
inline constexpr QRgb fuchsiaBlue = 0xFF7E57C2;
inline constexpr QRgb spray = 0xFF80DEEA;
inline constexpr QRgb blueGrey = 0xFF607D8B;
inline constexpr QRgb iceBlue = 0xFFB4FFFF;
inline constexpr QRgb tableClearing = 0xFFBCAAA4;
inline constexpr QRgb tableBusy = tableReady;

inline constexpr QRgb black = 0xFF000000;
inline constexpr QRgb white = 0xFFFFFFFF;
// The greys of the lines, outlines and fills, lightest first.
inline constexpr QRgb grey100 = 0xFFF5F5F5; // the handheld's page
inline constexpr QRgb grey300 = 0xFFE0E0E0; // a selected line, a quiet divider
inline constexpr QRgb grey400 = 0xFFBDBDBD; // cell outlines, dividers
inline constexpr QRgb grey500 = 0xFF9E9E9E; // tile outlines, disabled texts and arrows
inline constexpr QRgb grey800 = 0xFF424242; // a prompt over a keypad
inline constexpr QRgb blueGrey600 = 0xFF546E7A;
inline constexpr QRgb snackBar = 0xFF323232;
inline constexpr QRgb red500 = 0xFFF44336;   // a line that takes back a sent one
inline constexpr QRgb red600 = 0xFFE53935;   // a paused refresh
inline constexpr QRgb errorRed = 0xFFD32F2F; // the message under a refused entry
inline constexpr QRgb blue50 = 0xFFE3F2FD;
inline constexpr QRgb blue500 = 0xFF2196F3;
inline constexpr QRgb green500 = 0xFF4CAF50; // the change of a checked bill
inline constexpr QRgb linkBlue = 0xFF1E88E5;
inline constexpr QRgb lightBlue100 = 0xFFB3E5FC; // a guest-count key while it is held
inline constexpr QRgb cyan100 = 0xFFB2EBF2;      // the increase arrows of an order line
inline constexpr QRgb amber100 = 0xFFFFECB3;     // the decrease arrows of an order line
// The handheld's theme and small elements.
inline constexpr QRgb mobilePrimary = 0xFF151026;  // the handheld theme's primary colour
inline constexpr QRgb amber = 0xFFFFC107;          // the warning triangle of a handheld dialog
inline constexpr QRgb lineBackground = 0xFFEFEBE9; // the background of every handheld order line
inline constexpr QRgb amberAccent = 0xFFFFAB00;    // the point values of a handheld customer
inline constexpr QRgb orange = 0xFFFF9800;         // the title of the customer comparison dialog
inline constexpr QRgb fabRing = 0x329E9E9E;        // the ring of the floating e-promotion menu

// The palette's own roles (app/widgets/app_style.cpp): windows and buttons, the selection, and
// what a disabled control shows.
inline constexpr QRgb window = 0xFFEFEFEF;
inline constexpr QRgb highlight = 0xFF308CC6;
inline constexpr QRgb disabledText = 0xFFBEBEBE;
inline constexpr QRgb disabledHighlight = 0xFF919191;
inline constexpr QRgb disabledDark = 0xFFD1D1D1;

// Black at `alpha` (0 to 255) over what lies beneath: a press, a shadow, a barrier.
constexpr QRgb shade(int alpha)
{
    return qRgba(0, 0, 0, alpha);
}
} // namespace CommonColor

// One colour per order status, used by the order lists and the floor.
namespace OrderStatusColor {
inline constexpr QRgb ready = CommonColor::pictonBlue;
inline constexpr QRgb reserved = 0xFFEFEBE9;
inline constexpr QRgb paid = reserved;
inline constexpr QRgb other = reserved;
inline constexpr QRgb order = 0xFF9CCC65;
inline constexpr QRgb check = 0xFFFFB74D;
inline constexpr QRgb clearing = 0xFFBCAAA4;
inline constexpr QRgb keep = 0xFFFFEE58;
inline constexpr QRgb escort = keep;
inline constexpr QRgb momo = 0xFFF48FB1;
inline constexpr QRgb ttoCheck = 0xFFFFE082;
inline constexpr QRgb merge = 0xFF607D8B;
inline constexpr QRgb checkBill = 0xFFF06292;
// An order linked to a reservation of the reservation service.
inline constexpr QRgb isMappingTC = 0xFFFFFFFF;
// An order whose reservation link is in conflict.
inline constexpr QRgb isConflictTC = 0xFFFFA9A9;
} // namespace OrderStatusColor

// One colour per status of a reservation of the reservation service.
namespace RevervationStatusColor {
inline constexpr QRgb paged = 0xFF39AC49;
inline constexpr QRgb ready = 0xFF741F55;
inline constexpr QRgb turnover = 0xFFC030A1;
inline constexpr QRgb checkPaid = 0xFF5B5E22;
inline constexpr QRgb checkRequested = 0xFF9DB234;
inline constexpr QRgb dessert = 0xFF3DB800;
inline constexpr QRgb main = 0xFF18421C;
inline constexpr QRgb firstDrink = 0xFF488044;
inline constexpr QRgb partlySeated = 0xFF336667;
inline constexpr QRgb seated = 0xFF2DAFB9;
inline constexpr QRgb waiting = 0xFFBD520F;
inline constexpr QRgb partlyArrived = 0xFF523174;
inline constexpr QRgb arrived = 0xFF734DAD;
inline constexpr QRgb deleted = 0xFF000000;
inline constexpr QRgb noShow = 0xFFE8E8E8;
inline constexpr QRgb cancelled = 0xFF6D6D6D;
inline constexpr QRgb wrongNumber = 0xFF573C05;
inline constexpr QRgb leftMessage = 0xFF73400D;
inline constexpr QRgb noAnswer = 0xFF9E662E;
inline constexpr QRgb deplay = 0xFF85A9E0;
inline constexpr QRgb confirmed = 0xFF0A38C2;
inline constexpr QRgb accepted = 0xFF4275FF;
inline constexpr QRgb tentative = 0xFFB2343A;
inline constexpr QRgb other = 0xFFB0B0B0;
} // namespace RevervationStatusColor

// Print state of an order line.
namespace OrderePrintStatus {
inline constexpr QRgb notPrintedYet = 0xFFFAC628;
inline constexpr QRgb error = 0xFFF57F17;
inline constexpr QRgb other = 0xFFDDDDDD;
} // namespace OrderePrintStatus

// The colour of an order line that is on hold (printout "Hold").
constexpr QRgb getColorByPrint()
{
    return 0xFFB71C1C;
}

} // namespace brevane
