// The colour-setting dialog records (see the header). Every table is the dialog's own, in the
// order the dialog uses it; 1475 in an order stands for the Graphics radio pair.
//
// Dialog 2505 hides its simulation, paper-colour and CMYK-gray group at the end of its start,
// and the profile-management controls when the model offers no profile management; the hidden
// controls are filled, selected, stored and reset like the others. Its edge check boxes are not
// offered as changes: OK stores them. Dialog 123 shows the built-in RGB-source lists only and
// writes the RGB selectors alone, whatever the model's dialog variant.
#include "color_setting_dialogs.h"

#include <iterator>

namespace {

// Holds the fixed data that makes one colour-setting dialog differ from another, and finds it by
// dialog id. The dispatcher gets a function pointer from Dlg_ColorSettingProcedure; on its first
// message that function finds its record through Dlg_ColorSettingRecord, and it then passes the
// record with each message to Dlg_RunColorCycle, which does the work. The tables are constant, so
// the record pointer each procedure keeps is all that is stored between messages. A further dialog
// needs its tables, a record, a line in the procedure table and an entry in the dispatcher's own
// list.
constexpr DWORD kNoHelp = 0xFFFFFFFFu;

// Dialog 2507.
constexpr int k2507Fill[] = {1504, 1354, 1335, 1332, 1509, 1353, 1334, 1330, 1524, 1627};
// The fill order with two additions: 1475 after 1330, and 1526 between 1524 and 1627. Those two
// are selected but have no list to fill, which is why they are missing from the fill and measure
// tables.
constexpr int k2507Select[] = {1504, 1354, 1335, 1332, 1509, 1353, 1334, 1330, 1475, 1524, 1526, 1627};
constexpr int k2507Measure[] = {1330, 1332, 1334, 1335, 1353, 1354, 1504, 1509, 1524, 1627};
// None of these thirteen ids is in the fill or select tables or in the help map, so an icon
// control added to the dialog has to be listed here in its own right.
constexpr int k2507Icons[] = {1400, 1401, 1402, 1403, 1482, 1503, 1505, 1508, 1510, 1527, 1529, 1530, 1629};
// The pairs read as an offset and a length: {4192, 172} ends at 4364, where {4364, 172} begins,
// and {3830, 2} ends at 3832, where {3832, 172} begins. Read that way no two ranges overlap, so
// the order does not affect the result. A field that is not listed here is not part of this
// dialog's Default set.
constexpr FieldCopy k2507Defaults[] = {{4186, 2}, {4364, 172}, {3817, 4}, {4188, 2}, {4192, 172}, {3821, 4}, {3829, 1}, {3830, 2},
    {3832, 172}, {5233, 1}, {5234, 2}};
// Pairs of control id and help topic, closed by the pair 0, 0, in the layout WinHelp uses for
// control help. A control and its neighbour often share a topic: 1502 and 1504 both lead to 6650.
// A control without a topic is listed with kNoHelp, as 1523 and 1069 are. The count must stay
// even, or ids and topics change places from there on.
constexpr DWORD k2507Help[] = {
    1501, 6640, 1502, 6650, 1504, 6650, 1468, 6660, 1354, 6660, 1469, 6670,
    1335, 6670, 1471, 6675, 1332, 6675, 1506, 6680, 1507, 6690, 1509, 6690,
    1465, 6700, 1353, 6700, 1466, 6710, 1334, 6710, 1467, 6720, 1330, 6720,
    1473, 6730, 1477, 6780, 1475, 6790, 1523, kNoHelp, 1398, 6810, 1524, 6810,
    1526, 6830, 1625, 6855, 1627, 6855, 1393, 6840, 1528, 6850, 1069, kNoHelp,
    1032, 9510,
    0, 0};
// The closing 0 marks the end, so it must stay last and no id before it may be 0. The list names
// the controls of the help map except 1069.
constexpr LONG k2507Disable[] = {1501, 1502, 1504, 1468, 1354, 1469, 1335, 1471, 1332, 1506, 1507, 1509, 1465, 1353, 1466, 1334,
    1467, 1330, 1473, 1477, 1475, 1523, 1398, 1524, 1526, 1625, 1627, 1528, 1393, 1032, 0};

// Dialog 2508.
constexpr int k2508Fill[] = {1634, 1354, 1335, 1332, 1353, 1334, 1330};
constexpr int k2508Select[] = {1634, 1354, 1335, 1332, 1353, 1334, 1330, 1475};
constexpr int k2508Measure[] = {1330, 1332, 1334, 1335, 1353, 1354, 1634};
// 1636 is the one icon control here that also has a help entry; it shares topic 6634 with 1632 and
// 1634.
constexpr int k2508Icons[] = {1400, 1401, 1402, 1403, 1505, 1510, 1636};
// Four short fields and none of the 172-long ones that dialog 2507 resets. {3817, 4} ends at 3821,
// where {3821, 4} begins.
constexpr FieldCopy k2508Defaults[] = {{4184, 2}, {3817, 4}, {3821, 4}, {3829, 1}};
constexpr DWORD k2508Help[] = {
    1632, 6634, 1636, 6634, 1634, 6634, 1501, 6640, 1468, 6660, 1354, 6660,
    1469, 6670, 1335, 6670, 1471, 6675, 1332, 6675, 1506, 6680, 1465, 6700,
    1353, 6700, 1466, 6710, 1334, 6710, 1467, 6720, 1330, 6720, 1473, 6730,
    1477, 6780, 1475, 6790, 1069, kNoHelp, 1032, 9510,
    0, 0};
// Besides 1069, the icon control 1636 is in the help map but not here.
constexpr LONG k2508Disable[] = {1632, 1634, 1501, 1468, 1354, 1469, 1335, 1471, 1332, 1506, 1465, 1353, 1466, 1334, 1467, 1330,
    1473, 1477, 1475, 1032, 0};

// Dialog 2589.
constexpr int k2589Fill[] = {1504, 1354, 1335, 1332, 1509, 1353, 1334, 1330, 1513, 1516, 1519, 1522, 1524, 1627};
// 1526 is the one id added to the fill order; 1475 is absent, so this dialog has no Graphics radio
// pair to select.
constexpr int k2589Select[] = {1504, 1354, 1335, 1332, 1509, 1353, 1334, 1330, 1513, 1516, 1519, 1522, 1524, 1526, 1627};
constexpr int k2589Measure[] = {1330, 1332, 1334, 1335, 1353, 1354, 1504, 1509, 1513, 1516, 1519, 1522, 1524, 1627};
constexpr int k2589Icons[] = {1400, 1401, 1402, 1403, 1482, 1503, 1505, 1508, 1510, 1512, 1515, 1518, 1521, 1527, 1529, 1530,
    1629};
// The one-long field at 3829, which the dialogs that select 1475 reset, is not in this set. The
// 172-long fields at 4192, 4364 and 4536 run on without a gap up to 4708; the next one starts at
// 4714, and the six positions between them are left alone here. Dialog 128 resets those as well.
constexpr FieldCopy k2589Defaults[] = {{4186, 2}, {4364, 172}, {3817, 4}, {4886, 172}, {4188, 2}, {4192, 172}, {3821, 4}, {4714, 172},
    {4190, 2}, {4536, 172}, {3825, 4}, {5058, 172}, {3830, 2}, {3832, 172}, {5233, 1}, {5234, 2}};
constexpr DWORD k2589Help[] = {
    1501, 6640, 1502, 6650, 1504, 6650, 1468, 6660, 1354, 6660, 1469, 6670,
    1335, 6670, 1471, 6675, 1332, 6675, 1506, 6680, 1507, 6690, 1509, 6690,
    1465, 6700, 1353, 6700, 1466, 6710, 1334, 6710, 1467, 6720, 1330, 6720,
    1473, 6730, 1511, 6740, 1513, 6740, 1514, 6750, 1516, 6750, 1517, 6760,
    1519, 6760, 1520, 6770, 1522, 6770, 1523, kNoHelp, 1398, 6810, 1524, 6810,
    1526, 6830, 1625, 6855, 1627, 6855, 1393, 6840, 1528, 6850, 1069, kNoHelp,
    1032, 9510,
    0, 0};
constexpr LONG k2589Disable[] = {1501, 1502, 1504, 1468, 1354, 1469, 1335, 1471, 1332, 1506, 1507, 1509, 1465, 1353, 1466, 1334,
    1467, 1330, 1473, 1511, 1513, 1514, 1516, 1517, 1519, 1520, 1522, 1523, 1398, 1524, 1526, 1625,
    1627, 1393, 1528, 1032, 0};

// Dialog 2590.
constexpr int k2590Fill[] = {1634, 1354, 1335, 1332, 1353, 1334, 1330, 1516, 1519, 1522};
// 1516, 1519 and 1522 are filled but not measured, so this set is three ids shorter than the fill
// order.
constexpr int k2590Measure[] = {1330, 1332, 1334, 1335, 1353, 1354, 1634};
constexpr int k2590Icons[] = {1400, 1401, 1402, 1403, 1510, 1515, 1518, 1521, 1636};
// Three 172-long fields, at 4192, 4364 and 4536, form one unbroken run from 4192 to 4708.
constexpr FieldCopy k2590Defaults[] = {{4184, 2}, {4364, 172}, {3817, 4}, {4192, 172}, {3821, 4}, {4536, 172}, {3825, 4}};
constexpr DWORD k2590Help[] = {
    1632, 6634, 1636, 6634, 1634, 6634, 1501, 6640, 1468, 6660, 1354, 6660,
    1469, 6670, 1335, 6670, 1471, 6675, 1332, 6675, 1506, 6680, 1465, 6700,
    1353, 6700, 1466, 6710, 1334, 6710, 1467, 6720, 1330, 6720, 1473, 6730,
    1514, 6750, 1516, 6750, 1517, 6760, 1519, 6760, 1520, 6770, 1522, 6770,
    1069, kNoHelp, 1032, 9510,
    0, 0};
constexpr LONG k2590Disable[] = {1632, 1634, 1501, 1468, 1354, 1469, 1335, 1471, 1332, 1506, 1465, 1353, 1466, 1334, 1467, 1330,
    1473, 1514, 1516, 1517, 1519, 1520, 1522, 1032, 0};

// Dialog 2506.
constexpr int k2506Fill[] = {1504, 1354, 1335, 1332, 1509, 1353, 1334, 1330, 1513, 1516, 1519, 1522};
// 2509, 2510 and 2511 each close a group: after 1332, after 1330 and after 1522. They are selected
// only, and so are missing from the fill order. Dialog 2505 also lists them as unrouted; the
// record of this dialog sets no such list.
constexpr int k2506Select[] = {1504, 1354, 1335, 1332, 2509, 1509, 1353, 1334, 1330, 2510, 1513, 1516, 1519, 1522, 2511};
// 1513, 1516, 1519 and 1522 are filled but not measured, unlike in dialogs 2589, 128 and 2505,
// where they are in both tables.
constexpr int k2506Measure[] = {1330, 1332, 1334, 1335, 1353, 1354, 1504, 1509};
constexpr int k2506Icons[] = {1400, 1401, 1402, 1403, 1503, 1505, 1508, 1510, 1512, 1515, 1518, 1521, 2513, 2514, 2515};
// The one-long fields at 5230, 5231 and 5232 are neighbours and follow directly on {5058, 172},
// since 5058 + 172 = 5230.
constexpr FieldCopy k2506Defaults[] = {{4186, 2}, {4364, 172}, {3817, 4}, {5230, 1}, {4188, 2}, {4192, 172}, {3821, 4}, {5231, 1},
    {4190, 2}, {4536, 172}, {3825, 4}, {5058, 172}, {5232, 1}};
constexpr DWORD k2506Help[] = {
    1501, 6640, 1502, 6650, 1504, 6650, 1468, 6660, 1354, 6660, 1469, 6670,
    1335, 6670, 1471, 6675, 1332, 6675, 2509, 6677, 1506, 6680, 1507, 6690,
    1509, 6690, 1465, 6700, 1353, 6700, 1466, 6710, 1334, 6710, 1467, 6720,
    1330, 6720, 2510, 6721, 1473, 6730, 1511, 6740, 1513, 6740, 1514, 6750,
    1516, 6750, 1517, 6760, 1519, 6760, 1520, 6770, 1522, 6770, 2511, 6771,
    1069, kNoHelp, 1032, 9510,
    0, 0};
constexpr LONG k2506Disable[] = {1501, 1502, 1504, 1468, 1354, 1469, 1335, 1471, 1332, 2509, 1506, 1507, 1509, 1465, 1353, 1466,
    1334, 1467, 1330, 2510, 1473, 1511, 1513, 1514, 1516, 1517, 1519, 1520, 1522, 2511, 1032, 0};

// Dialog 122.
constexpr int k122Fill[] = {1504, 1354, 1335, 1332, 1509, 1353, 1334, 1330, 1524, 1627, 1525};
constexpr int k122Select[] = {1504, 1354, 1335, 1332, 1509, 1353, 1334, 1330, 1475, 1524, 1526, 1627, 1525};
constexpr int k122Measure[] = {1330, 1332, 1334, 1335, 1353, 1354, 1504, 1509, 1524, 1525, 1627};
constexpr int k122Icons[] = {1400, 1401, 1402, 1403, 1482, 1486, 1503, 1505, 1508, 1510, 1527, 1529, 1530, 1629};
// The two last entries are the additions to the set of dialog 2507. They continue the run that
// starts at 3830: {3832, 172} ends at 4004, {4004, 2} at 4006, and {4006, 172} follows.
constexpr FieldCopy k122Defaults[] = {{4186, 2}, {4364, 172}, {3817, 4}, {4188, 2}, {4192, 172}, {3821, 4}, {3829, 1}, {3830, 2},
    {3832, 172}, {5233, 1}, {5234, 2}, {4004, 2}, {4006, 172}};
// 1408 and 1525 share topic 6820, while 1630 has no topic and still stands in the disable list.
constexpr DWORD k122Help[] = {
    1501, 6640, 1502, 6650, 1504, 6650, 1468, 6660, 1354, 6660, 1469, 6670,
    1335, 6670, 1471, 6675, 1332, 6675, 1506, 6680, 1507, 6690, 1509, 6690,
    1465, 6700, 1353, 6700, 1466, 6710, 1334, 6710, 1467, 6720, 1330, 6720,
    1473, 6730, 1477, 6780, 1475, 6790, 1523, kNoHelp, 1398, 6810, 1524, 6810,
    1526, 6830, 1625, 6855, 1627, 6855, 1630, kNoHelp, 1408, 6820, 1525, 6820,
    1393, 6840, 1528, 6850, 1069, kNoHelp, 1032, 9510,
    0, 0};
constexpr LONG k122Disable[] = {1501, 1502, 1504, 1468, 1354, 1469, 1335, 1471, 1332, 1506, 1509, 1465, 1353, 1466, 1334, 1467,
    1330, 1473, 1477, 1475, 1523, 1398, 1524, 1526, 1625, 1627, 1630, 1408, 1525, 1528, 1393, 1032,
    0};

// Dialog 123.
constexpr int k123Fill[] = {1504, 1354, 1335, 1332, 1509, 1353, 1334, 1330};
constexpr int k123Select[] = {1504, 1354, 1335, 1332, 1509, 1353, 1334, 1330, 1475};
constexpr int k123Measure[] = {1330, 1332, 1334, 1335, 1353, 1354, 1504, 1509};
constexpr int k123Icons[] = {1400, 1401, 1402, 1403, 1503, 1505, 1508, 1510};
// Stops at {3829, 1}: the fields at 3830, 3832, 5233 and 5234, which dialog 2507 resets as well,
// are not in this set.
constexpr FieldCopy k123Defaults[] = {{4186, 2}, {4364, 172}, {3817, 4}, {4188, 2}, {4192, 172}, {3821, 4}, {3829, 1}};
constexpr DWORD k123Help[] = {
    1501, 6640, 1502, 6650, 1504, 6650, 1468, 6660, 1354, 6660, 1469, 6670,
    1335, 6670, 1471, 6675, 1332, 6675, 1506, 6680, 1507, 6690, 1509, 6690,
    1465, 6700, 1353, 6700, 1466, 6710, 1334, 6710, 1467, 6720, 1330, 6720,
    1473, 6730, 1477, 6780, 1475, 6790, 1069, kNoHelp, 1032, 9510,
    0, 0};
constexpr LONG k123Disable[] = {1501, 1502, 1504, 1468, 1354, 1469, 1335, 1471, 1332, 1506, 1507, 1509, 1465, 1353, 1466, 1334,
    1467, 1330, 1473, 1477, 1475, 1032, 0};

// Dialog 124.
constexpr int k124Fill[] = {1504, 1354, 1332, 1509, 1353, 1334, 1330, 1524, 1627};
constexpr int k124Select[] = {1504, 1354, 1332, 1509, 1353, 1334, 1330, 1475, 1524, 1526, 1627};
constexpr int k124Measure[] = {1330, 1332, 1334, 1353, 1354, 1504, 1509, 1524, 1627};
constexpr int k124Icons[] = {1400, 1401, 1402, 1482, 1503, 1505, 1508, 1510, 1527, 1529, 1530, 1629};
constexpr FieldCopy k124Defaults[] = {{4186, 2}, {4364, 172}, {3817, 4}, {4188, 2}, {4192, 172}, {3821, 4}, {3829, 1}, {3830, 2},
    {3832, 172}, {5233, 1}, {5234, 2}};
constexpr DWORD k124Help[] = {
    1501, 6640, 1502, 6650, 1504, 6650, 1468, 6660, 1354, 6660, 1471, 6675,
    1332, 6675, 1506, 6680, 1507, 6690, 1509, 6690, 1465, 6700, 1353, 6700,
    1466, 6710, 1334, 6710, 1467, 6720, 1330, 6720, 1473, 6730, 1477, 6780,
    1475, 6790, 1523, kNoHelp, 1398, 6810, 1524, 6810, 1526, 6830, 1625, 6855,
    1627, 6855, 1393, 6840, 1528, 6850, 1069, kNoHelp, 1032, 9510,
    0, 0};
constexpr LONG k124Disable[] = {1501, 1502, 1504, 1468, 1354, 1471, 1332, 1506, 1507, 1509, 1465, 1353, 1466, 1334, 1467, 1330,
    1473, 1477, 1475, 1523, 1398, 1524, 1526, 1625, 1627, 1528, 1393, 1032, 0};

// Dialog 125.
constexpr int k125Fill[] = {1634, 1354, 1332, 1353, 1334, 1330};
constexpr int k125Select[] = {1634, 1354, 1332, 1353, 1334, 1330, 1475};
constexpr int k125Measure[] = {1330, 1332, 1334, 1353, 1354, 1634};
constexpr int k125Icons[] = {1400, 1401, 1402, 1505, 1510, 1636};
constexpr FieldCopy k125Defaults[] = {{4184, 2}, {3817, 4}, {3821, 4}, {3829, 1}};
constexpr DWORD k125Help[] = {
    1632, 6634, 1636, 6634, 1634, 6634, 1501, 6640, 1468, 6660, 1354, 6660,
    1471, 6675, 1332, 6675, 1506, 6680, 1465, 6700, 1353, 6700, 1466, 6710,
    1334, 6710, 1467, 6720, 1330, 6720, 1473, 6730, 1477, 6780, 1475, 6790,
    1069, kNoHelp, 1032, 9510,
    0, 0};
constexpr LONG k125Disable[] = {1632, 1634, 1501, 1468, 1354, 1471, 1332, 1506, 1465, 1353, 1466, 1334, 1467, 1330, 1473, 1477,
    1475, 1032, 0};

// Dialog 128.
constexpr int k128Fill[] = {1504, 1354, 1335, 1599, 1332, 1509, 1353, 1334, 1592, 1330, 1513, 1516, 1519, 1584, 1522, 1524,
    1627};
constexpr int k128Select[] = {1504, 1354, 1335, 1599, 1332, 1509, 1353, 1334, 1592, 1330, 1513, 1516, 1519, 1584, 1522, 1524,
    1526, 1627};
constexpr int k128Measure[] = {1330, 1332, 1334, 1335, 1353, 1354, 1504, 1509, 1513, 1516, 1519, 1522, 1524, 1584, 1592, 1599,
    1627};
constexpr int k128Icons[] = {1400, 1401, 1402, 1403, 1482, 1503, 1505, 1508, 1510, 1512, 1515, 1518, 1521, 1527, 1529, 1530,
    1587, 1594, 1601, 1629};
// The three two-long fields at 4708, 4710 and 4712 are the additions to the set of dialog 2589.
// They fill the gap between {4536, 172}, which ends at 4708, and {4714, 172}.
constexpr FieldCopy k128Defaults[] = {{4186, 2}, {4364, 172}, {3817, 4}, {4710, 2}, {4886, 172}, {4188, 2}, {4192, 172}, {3821, 4},
    {4708, 2}, {4714, 172}, {4190, 2}, {4536, 172}, {3825, 4}, {4712, 2}, {5058, 172}, {3830, 2},
    {3832, 172}, {5233, 1}, {5234, 2}};
constexpr DWORD k128Help[] = {
    1501, 6640, 1502, 6650, 1504, 6650, 1468, 6660, 1354, 6660, 1469, 6670,
    1335, 6670, 1597, 6860, 1599, 6860, 1471, 6675, 1332, 6675, 1506, 6680,
    1507, 6690, 1509, 6690, 1465, 6700, 1353, 6700, 1466, 6710, 1334, 6710,
    1589, 6865, 1592, 6865, 1467, 6720, 1330, 6720, 1473, 6730, 1511, 6740,
    1513, 6740, 1514, 6750, 1516, 6750, 1517, 6760, 1519, 6760, 1582, 6870,
    1584, 6870, 1520, 6770, 1522, 6770, 1523, kNoHelp, 1398, 6810, 1524, 6810,
    1526, 6830, 1625, 6855, 1627, 6855, 1393, 6840, 1528, 6850, 1069, kNoHelp,
    1032, 9510,
    0, 0};
constexpr LONG k128Disable[] = {1501, 1502, 1504, 1468, 1354, 1469, 1335, 1597, 1599, 1471, 1332, 1506, 1507, 1509, 1465, 1353,
    1466, 1334, 1589, 1592, 1467, 1330, 1473, 1511, 1513, 1514, 1516, 1517, 1519, 1582, 1584, 1520,
    1522, 1523, 1398, 1524, 1526, 1625, 1627, 1393, 1528, 1032, 0};

// Dialog 2505.
constexpr int k2505Fill[] = {1504, 1354, 1335, 1599, 1332, 1509, 1353, 1334, 1592, 1330, 1513, 1516, 1519, 1584, 1522, 1524,
    1627};
// The order of dialog 128 with 2509, 2510 and 2511 added at the end of their groups, after 1332,
// 1330 and 1522.
constexpr int k2505Select[] = {1504, 1354, 1335, 1599, 1332, 2509, 1509, 1353, 1334, 1592, 1330, 2510, 1513, 1516, 1519, 1584,
    1522, 2511, 1524, 1526, 1627};
constexpr int k2505Measure[] = {1330, 1332, 1334, 1335, 1353, 1354, 1504, 1509, 1513, 1516, 1519, 1522, 1524, 1584, 1592, 1599,
    1627};
constexpr int k2505Icons[] = {1400, 1401, 1402, 1403, 1482, 1503, 1505, 1508, 1510, 1512, 1515, 1518, 1521, 1527, 1529, 1530,
    1587, 1594, 1601, 1629, 2513, 2514, 2515};
// The set of dialog 128 plus the one-long fields at 5230, 5231 and 5232, making 22 entries in all.
constexpr FieldCopy k2505Defaults[] = {{4186, 2}, {4364, 172}, {3817, 4}, {4710, 2}, {4886, 172}, {5230, 1}, {4188, 2}, {4192, 172},
    {3821, 4}, {4708, 2}, {4714, 172}, {5231, 1}, {4190, 2}, {4536, 172}, {3825, 4}, {4712, 2},
    {5058, 172}, {5232, 1}, {3830, 2}, {3832, 172}, {5233, 1}, {5234, 2}};
constexpr DWORD k2505Help[] = {
    1501, 6640, 1502, 6650, 1504, 6650, 1468, 6660, 1354, 6660, 1469, 6670,
    1335, 6670, 1597, 6860, 1599, 6860, 1471, 6675, 1332, 6675, 2509, 6677,
    1506, 6680, 1507, 6690, 1509, 6690, 1465, 6700, 1353, 6700, 1466, 6710,
    1334, 6710, 1589, 6865, 1592, 6865, 1467, 6720, 1330, 6720, 2510, 6721,
    1473, 6730, 1511, 6740, 1513, 6740, 1514, 6750, 1516, 6750, 1517, 6760,
    1519, 6760, 1582, 6870, 1584, 6870, 1520, 6770, 1522, 6770, 2511, 6771,
    1523, kNoHelp, 1398, 6810, 1524, 6810, 1526, 6830, 1625, 6855, 1627, 6855,
    1393, 6840, 1528, 6850, 1069, kNoHelp, 1032, 9510,
    0, 0};
constexpr LONG k2505Disable[] = {1501, 1502, 1504, 1468, 1354, 1469, 1335, 1597, 1599, 1471, 1332, 2509, 1506, 1507, 1509, 1465,
    1353, 1466, 1334, 1589, 1592, 1467, 1330, 2510, 1473, 1511, 1513, 1514, 1516, 1517, 1519, 1582,
    1584, 1520, 1522, 2511, 1523, 1398, 1524, 1526, 1625, 1627, 1393, 1528, 1032, 0};
// The three ids the select order adds to that of dialog 128. They stay in the select order, the
// help map and the disable list, so leaving them unrouted does not take them out of the other
// steps.
constexpr int k2505Unrouted[] = {2509, 2510, 2511};
// 1482, 1527 and 1629 come from the icon table and the other six from the disable list, so a
// control and its icon are hidden together. An id added to this group needs its icon listed here
// as well.
constexpr int k2505Hidden[] = {1523, 1482, 1398, 1524, 1527, 1526, 1629, 1625, 1627};
constexpr int k2505Mgmt[] = {1529, 1528};

// Six records route the profile buttons and refill on the refresh message: 122, 124, 128, 2505,
// 2507 and 2589. The other five do neither. Where onActivate is kSelectListed, activationSelect
// names the list; elsewhere it is empty. defaultSelect is the selectOrder table in all eleven. The
// 25xx records take the hintId of a dialog in the 122 to 128 range, as 2507 takes 124. Designated
// initializers must follow the member order of the struct, and members left out, such as unrouted
// outside 2505, keep their defaults.
constexpr ColorDialogRecord kRecords[] = {
    {.id = 2507,
     .hintId = 124,
     .helpTopic = 6633,
     .fillOrder = k2507Fill,
     .selectOrder = k2507Select,
     .measureSet = k2507Measure,
     .iconControls = k2507Icons,
     .defaultFields = k2507Defaults,
     .defaultSelect = k2507Select,
     .onActivate = Refresh::kFillAndSelect,
     .activationSelect = {},
     .onRefreshMessage = Refresh::kFillAndSelect,
     .routesProfileButtons = true,
     .helpMap = k2507Help,
     .disableList = k2507Disable,
     .forms = {true, true, GraphicsStore::kFull, {}},
     .refreshStoresGraphics = true},
    {.id = 2508,
     .hintId = 125,
     .helpTopic = 6632,
     .fillOrder = k2508Fill,
     .selectOrder = k2508Select,
     .measureSet = k2508Measure,
     .iconControls = k2508Icons,
     .defaultFields = k2508Defaults,
     .defaultSelect = k2508Select,
     .onActivate = Refresh::kSelectListed,
     .activationSelect = k2508Select,
     .onRefreshMessage = Refresh::kNone,
     .routesProfileButtons = false,
     .helpMap = k2508Help,
     .disableList = k2508Disable,
     .forms = {false, false, GraphicsStore::kWithoutProfile, {}},
     .refreshStoresGraphics = false},
    {.id = 2589,
     .hintId = 128,
     .helpTopic = 6633,
     .fillOrder = k2589Fill,
     .selectOrder = k2589Select,
     .measureSet = k2589Measure,
     .iconControls = k2589Icons,
     .defaultFields = k2589Defaults,
     .defaultSelect = k2589Select,
     .onActivate = Refresh::kNone,
     .activationSelect = {},
     .onRefreshMessage = Refresh::kFillAndSelect,
     .routesProfileButtons = true,
     .helpMap = k2589Help,
     .disableList = k2589Disable,
     .forms = {true, true, GraphicsStore::kFull, {}},
     .refreshStoresGraphics = false},
    {.id = 2590,
     .hintId = 123,
     .helpTopic = 6632,
     .fillOrder = k2590Fill,
     .selectOrder = k2590Fill,
     .measureSet = k2590Measure,
     .iconControls = k2590Icons,
     .defaultFields = k2590Defaults,
     .defaultSelect = k2590Fill,
     .onActivate = Refresh::kNone,
     .activationSelect = {},
     .onRefreshMessage = Refresh::kNone,
     .routesProfileButtons = false,
     .helpMap = k2590Help,
     .disableList = k2590Disable,
     .forms = {false, false, GraphicsStore::kFull, {}},
     .refreshStoresGraphics = false},
    {.id = 2506,
     .hintId = 123,
     .helpTopic = 6632,
     .fillOrder = k2506Fill,
     .selectOrder = k2506Select,
     .measureSet = k2506Measure,
     .iconControls = k2506Icons,
     .defaultFields = k2506Defaults,
     .defaultSelect = k2506Select,
     .onActivate = Refresh::kNone,
     .activationSelect = {},
     .onRefreshMessage = Refresh::kNone,
     .routesProfileButtons = false,
     .helpMap = k2506Help,
     .disableList = k2506Disable,
     .forms = {false, false, GraphicsStore::kFull, {}},
     .refreshStoresGraphics = false},
    {.id = 122,
     .hintId = 122,
     .helpTopic = 6633,
     .fillOrder = k122Fill,
     .selectOrder = k122Select,
     .measureSet = k122Measure,
     .iconControls = k122Icons,
     .defaultFields = k122Defaults,
     .defaultSelect = k122Select,
     .onActivate = Refresh::kFillAndSelect,
     .activationSelect = {},
     .onRefreshMessage = Refresh::kFillAndSelect,
     .routesProfileButtons = true,
     .helpMap = k122Help,
     .disableList = k122Disable,
     .forms = {true, true, GraphicsStore::kFull, {}},
     .refreshStoresGraphics = true},
    {.id = 123,
     .hintId = 123,
     .helpTopic = 6632,
     .fillOrder = k123Fill,
     .selectOrder = k123Select,
     .measureSet = k123Measure,
     .iconControls = k123Icons,
     .defaultFields = k123Defaults,
     .defaultSelect = k123Select,
     .onActivate = Refresh::kSelectListed,
     .activationSelect = k123Select,
     .onRefreshMessage = Refresh::kNone,
     .routesProfileButtons = false,
     .helpMap = k123Help,
     .disableList = k123Disable,
     .forms = {false, false, GraphicsStore::kWithoutSlot, {}},
     .refreshStoresGraphics = false},
    {.id = 124,
     .hintId = 124,
     .helpTopic = 6633,
     .fillOrder = k124Fill,
     .selectOrder = k124Select,
     .measureSet = k124Measure,
     .iconControls = k124Icons,
     .defaultFields = k124Defaults,
     .defaultSelect = k124Select,
     .onActivate = Refresh::kFillAndSelect,
     .activationSelect = {},
     .onRefreshMessage = Refresh::kFillAndSelect,
     .routesProfileButtons = true,
     .helpMap = k124Help,
     .disableList = k124Disable,
     .forms = {true, true, GraphicsStore::kFull, {}},
     .refreshStoresGraphics = true},
    {.id = 125,
     .hintId = 125,
     .helpTopic = 6632,
     .fillOrder = k125Fill,
     .selectOrder = k125Select,
     .measureSet = k125Measure,
     .iconControls = k125Icons,
     .defaultFields = k125Defaults,
     .defaultSelect = k125Select,
     .onActivate = Refresh::kSelectListed,
     .activationSelect = k125Select,
     .onRefreshMessage = Refresh::kNone,
     .routesProfileButtons = false,
     .helpMap = k125Help,
     .disableList = k125Disable,
     .forms = {false, false, GraphicsStore::kWithoutProfile, {}},
     .refreshStoresGraphics = false},
    {.id = 128,
     .hintId = 128,
     .helpTopic = 6633,
     .fillOrder = k128Fill,
     .selectOrder = k128Select,
     .measureSet = k128Measure,
     .iconControls = k128Icons,
     .defaultFields = k128Defaults,
     .defaultSelect = k128Select,
     .onActivate = Refresh::kFillAndSelect,
     .activationSelect = {},
     .onRefreshMessage = Refresh::kFillAndSelect,
     .routesProfileButtons = true,
     .helpMap = k128Help,
     .disableList = k128Disable,
     .forms = {true, true, GraphicsStore::kFull, {}},
     .refreshStoresGraphics = false},
    {.id = 2505,
     .hintId = 128,
     .helpTopic = 6633,
     .fillOrder = k2505Fill,
     .selectOrder = k2505Select,
     .measureSet = k2505Measure,
     .iconControls = k2505Icons,
     .defaultFields = k2505Defaults,
     .defaultSelect = k2505Select,
     .onActivate = Refresh::kNone,
     .activationSelect = {},
     .onRefreshMessage = Refresh::kFillAndSelect,
     .routesProfileButtons = true,
     .helpMap = k2505Help,
     .disableList = k2505Disable,
     .forms = {true, true, GraphicsStore::kFull, {}},
     .refreshStoresGraphics = false,
     .unrouted = k2505Unrouted,
     .hiddenAtInit = k2505Hidden,
     .managementControls = k2505Mgmt}};

// Each id gets a function of its own, so a plain function pointer is enough to carry the dialog's
// identity; the signature has no room for it.
template <DWORD Id>
INT_PTR Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, DWORD* handled) {
  // The lookup runs once per instantiation, at the first message. The result is dereferenced
  // unchecked, so an Id without an entry in kRecords must not be instantiated.
  static const ColorDialogRecord* record = Dlg_ColorSettingRecord(Id);
  return Dlg_RunColorCycle(*record, dialog, message, wParam, lParam, handled);
}

// The pointer type must stay the same as DialogProcedure in the dispatcher's header, because
// Dlg_FindProcedure returns the pointer from this table without a cast.
struct ProcedureEntry {
  DWORD id;
  INT_PTR (*procedure)(HWND, UINT, WPARAM, LPARAM, DWORD*);
};
// Sorted by id, unlike kRecords. Both tables are searched from front to back, so the order has no
// effect on the result.
constexpr ProcedureEntry kProcedures[] = {
    {122, &Procedure<122>},   {123, &Procedure<123>},   {124, &Procedure<124>},   {125, &Procedure<125>},
    {128, &Procedure<128>},   {2505, &Procedure<2505>}, {2506, &Procedure<2506>}, {2507, &Procedure<2507>},
    {2508, &Procedure<2508>}, {2589, &Procedure<2589>}, {2590, &Procedure<2590>},
};
// Compares the number of entries only. That both tables name the same ids has to be kept by hand.
static_assert(std::size(kProcedures) == std::size(kRecords));

}  // namespace

// Returns a pointer into the constant table, valid for as long as the module is loaded and not to
// be freed. Ids are expected once each; with a duplicate the first entry would win.
const ColorDialogRecord* Dlg_ColorSettingRecord(DWORD dialogId) {
  for (const ColorDialogRecord& r : kRecords)
    if (r.id == dialogId) return &r;
  return nullptr;
}

// Returns a function pointer. For 2505 the dispatcher's own entry is null, so it asks here and
// gets Procedure<2505>; an id such as 156, which has no entry here, gives null.
INT_PTR (*Dlg_ColorSettingProcedure(DWORD dialogId))(HWND, UINT, WPARAM, LPARAM, DWORD*) {
  for (const ProcedureEntry& e : kProcedures)
    if (e.id == dialogId) return e.procedure;
  return nullptr;
}
