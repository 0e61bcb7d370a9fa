// The built-in request tables. Identifiers of the printer's private MIB start with the build's
// enterprise number (enterprise.h).
#include "mib_tables.h"

#include "enterprise.h"

#include <iterator>

namespace {

#define ENT VLDR_SNMP_ENTERPRISE_OID
#define HR_STORAGE_TYPE ".1.3.6.1.2.1.25.2.3.1.2"
#define HR_STORAGE_SIZE ".1.3.6.1.2.1.25.2.3.1.5"
#define HR_REMOVABLE_DISK "1.3.6.1.2.1.25.2.1.5"
#define HR_FIXED_DISK "1.3.6.1.2.1.25.2.1.4"
#define INPUT_TRAY ".1.3.6.1.2.1.43.8.2.1.2.1"
#define DUPLEX ".1.3.6.1.2.1.43.13.4.1.2.1"

const ModelCheckTable kModelCheck = {0, 0, nullptr};

const OptionValueRecord kOpMachine[] = {
    {"OpMachine1", ".1.3.6.1.2.1.1.2", ".0", kMibTestObjectId, ENT ".1.1.1.1.1.10.1.1"},
    {"OpMachine2", ".1.3.6.1.2.1.1.2", ".0", kMibTestObjectId, ENT ".1.1.1.1.1.11.1.1"},
};
const OptionValueRecord kOpMemory[] = {
    {"128MB", HR_STORAGE_SIZE, ".1", kMibTestNumber, "128"},   {"256MB", HR_STORAGE_SIZE, ".1", kMibTestNumber, "256"},
    {"384MB", HR_STORAGE_SIZE, ".1", kMibTestNumber, "384"},   {"512MB", HR_STORAGE_SIZE, ".1", kMibTestNumber, "512"},
    {"640MB", HR_STORAGE_SIZE, ".1", kMibTestNumber, "640"},   {"768MB", HR_STORAGE_SIZE, ".1", kMibTestNumber, "768"},
    {"896MB", HR_STORAGE_SIZE, ".1", kMibTestNumber, "896"},   {"1024MB", HR_STORAGE_SIZE, ".1", kMibTestNumber, "1024"},
};
const OptionValueRecord kOpMemoryCard1[] = {
    {"EnaOpMemoryCard1COK", HR_STORAGE_TYPE, ".3", kMibTestObjectId, HR_REMOVABLE_DISK},
    {"EnaOpMemoryCard1COK", HR_STORAGE_TYPE, ".5", kMibTestObjectId, HR_REMOVABLE_DISK},
    {"EnaOpMemoryCard1CNG", HR_STORAGE_TYPE, ".2", kMibTestObjectId, HR_REMOVABLE_DISK},
    {"EnaOpMemoryCard1CNG", HR_STORAGE_TYPE, ".4", kMibTestObjectId, HR_REMOVABLE_DISK},
    {"EnaOpMemoryCard1", HR_STORAGE_TYPE, ".2", kMibTestObjectId, HR_REMOVABLE_DISK},
    {"EnaOpMemoryCard1", HR_STORAGE_TYPE, ".3", kMibTestObjectId, HR_REMOVABLE_DISK},
    {"DisOpMemoryCard1", "", "", kMibTestNoError, ""},
};
const OptionValueRecord kOpHdd[] = {
    {"EnaOpHDD", HR_STORAGE_TYPE, ".2", kMibTestObjectId, HR_FIXED_DISK},
    {"DisOpHDD", "", "", kMibTestNoError, ""},
};
const OptionValueRecord kOpInTray2[] = {{"EnaOpInTray2", INPUT_TRAY, ".2", kMibTestNoError, ""},
                                        {"DisOpInTray2", "", "", kMibTestNoError, ""}};
const OptionValueRecord kOpInTray3[] = {{"EnaOpInTray3", INPUT_TRAY, ".3", kMibTestNoError, ""},
                                        {"DisOpInTray3", "", "", kMibTestNoError, ""}};
const OptionValueRecord kOpInTray4[] = {{"EnaOpInTray4", INPUT_TRAY, ".4", kMibTestNoError, ""},
                                        {"DisOpInTray4", "", "", kMibTestNoError, ""}};
const OptionValueRecord kOpInTray5[] = {{"EnaOpInTray5", INPUT_TRAY, ".5", kMibTestNoError, ""},
                                        {"DisOpInTray5", "", "", kMibTestNoError, ""}};
const OptionValueRecord kOpDuplex[] = {{"EnaOpDuplex", DUPLEX, ".2", kMibTestNoError, ""},
                                       {"DisOpDuplex", "", "", kMibTestNoError, ""}};
const OptionValueRecord kOpOutTray1[] = {{"EnaOpOutTray1", ENT ".1.1.1.5.6.3.1.5", ".1", kMibTestNumber, "11"},
                                         {"DisOpOutTray1", "", "", kMibTestNoError, ""}};
const OptionValueRecord kOpOutTray2[] = {{"DisOpOutTray2", "", "", kMibTestNoError, ""}};
const OptionValueRecord kOpOutTray3[] = {{"DisOpOutTray3", "", "", kMibTestNoError, ""}};
const OptionValueRecord kOpOutTray4[] = {{"DisOpOutTray4", "", "", kMibTestNoError, ""}};

#define FEATURE(name, values) {name, static_cast<DWORD>(std::size(values)), values}
const OptionFeatureRecord kFeatures[] = {
    FEATURE("OpMachine", kOpMachine),     FEATURE("OpMemory", kOpMemory),     FEATURE("OpMemoryCard1", kOpMemoryCard1),
    FEATURE("OpHDD", kOpHdd),             FEATURE("OpInTray2", kOpInTray2),   FEATURE("OpInTray3", kOpInTray3),
    FEATURE("OpInTray4", kOpInTray4),     FEATURE("OpInTray5", kOpInTray5),   FEATURE("OpDuplex", kOpDuplex),
    FEATURE("OpOutTray1", kOpOutTray1),   FEATURE("OpOutTray2", kOpOutTray2), FEATURE("OpOutTray3", kOpOutTray3),
    FEATURE("OpOutTray4", kOpOutTray4),
};
#undef FEATURE
static_assert(std::size(kFeatures) == 13);
const OptionRequestTable kOptions = {static_cast<DWORD>(std::size(kFeatures)), kFeatures};

constexpr DWORD kCyan = 0x00FFFF00, kMagenta = 0x00FF00FF, kYellow = 0x0000FFFF, kBlack = 0;
const SupplyItem kSupplies[] = {
    {"Consumable1", kSupplyNone, 0, 0, "", 0},
    {"Consumable2", kSupplyPercentage, 1, 0, ".1.1", kCyan},
    {"Consumable3", kSupplyPercentage, 1, 0, ".1.2", kMagenta},
    {"Consumable4", kSupplyPercentage, 1, 0, ".1.3", kYellow},
    {"Consumable5", kSupplyPercentage, 1, 0, ".1.4", kBlack},
    {"Consumable6", kSupplyAbsent, 0, 0, "", 0},
    {"Consumable7", kSupplyAbsent, 1, 0, "", 0},
    {"Consumable8", kSupplyAbsent, 1, 0, "", 0},
    {"Consumable9", kSupplyAbsent, 1, 0, "", 0},
    {"Consumable10", kSupplyAbsent, 1, 0, "", 0},
    {"Consumable11", kSupplyStatus, 0, 1, ".1.8", 0},
    {"Consumable12", kSupplyAbsent, 0, 0, "", 0},
    {"", kSupplyEnd, 0, 0, "", 0},
};
static_assert(std::size(kSupplies) == 13);
const MarkerSupplyTable kSupplyTable = {".1.3.6.1.2.1.43.11.1.1.8", ".1.3.6.1.2.1.43.11.1.1.9",
                                        static_cast<DWORD>(std::size(kSupplies)), kSupplies};

const MibNamedValue kOverlayStorages[] = {{"OvlForm_Memory", 3}, {"OvlForm_HDD", 4}, {"OvlForm_Flash", 5}};
const DWORD kOverlaySelector0[] = {1};
const DWORD kOverlaySelector1[] = {2};
#define OVERLAY_COLUMN(n) ENT ".1.1.1.1.6.12.1.1." #n ".1"
const OverlayRequestTable kOverlays = {
    OVERLAY_COLUMN(3), OVERLAY_COLUMN(4), OVERLAY_COLUMN(5),
    static_cast<DWORD>(std::size(kOverlayStorages)), kOverlayStorages, "OvlForm_HDD",
    {{OVERLAY_COLUMN(2), 1, kOverlaySelector0}, {OVERLAY_COLUMN(2), 1, kOverlaySelector1}},
};
#undef OVERLAY_COLUMN

const MibNamedValue kProfileStorages[] = {
    {"Prof_Memory", 3}, {"Prof_HDD", 4}, {"Prof_MemoryCard1", 5}, {"internalROM", 1}, {"internalHD", 2}};
const MibNamedValue kColourSpaces[] = {{"Prof_RGB", 6}, {"Prof_CMYK", 10}};
const DWORD kCategory0[] = {1, 2, 4};
const DWORD kCategory1[] = {3, 4};
const DWORD kCategory2[] = {3};
#define PROFILE_COLUMN(n) ENT ".1.1.1.1.6.13.1.1." #n ".1"
const ProfileRequestTable kProfiles = {
    PROFILE_COLUMN(3), PROFILE_COLUMN(4), PROFILE_COLUMN(5), PROFILE_COLUMN(2),
    static_cast<DWORD>(std::size(kProfileStorages)), kProfileStorages, "Prof_MemoryCard1",
    PROFILE_COLUMN(6), static_cast<DWORD>(std::size(kColourSpaces)), kColourSpaces, "Prof_ColorSpace",
    {{PROFILE_COLUMN(5), 3, kCategory0}, {PROFILE_COLUMN(5), 2, kCategory1}, {PROFILE_COLUMN(5), 1, kCategory2}},
};
#undef PROFILE_COLUMN
#undef ENT

}  // namespace

const ModelCheckTable& Mib_ModelCheckTable() { return kModelCheck; }
const OptionRequestTable& Mib_OptionTable() { return kOptions; }
const MarkerSupplyTable& Mib_SupplyTable() { return kSupplyTable; }
const OverlayRequestTable& Mib_OverlayTable() { return kOverlays; }
const ProfileRequestTable& Mib_ProfileTable() { return kProfiles; }
