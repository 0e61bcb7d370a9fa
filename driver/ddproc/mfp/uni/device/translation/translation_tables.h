// The constant tables of the translation of device information (device_translation.h).
#pragma once

#include <win/types.h>

#include <span>
#include <string>
#include <vector>

// .1.3.6.1.4.1.<enterprise>.1.2.1.2.1.X.Y.Z gives `bit`.
struct ModelIdentifier {
  WORD x, y, z;
  DWORD bit;
};
struct OptionBitRow {
  DWORD type;
  const char* name;
  DWORD bit;
};
struct MaskBit {
  DWORD mask, bit;
};
struct OptionRuleRow {
  DWORD model, option, finisher, storage, mediaPath;
  const char* value;
};
struct RuleSet {
  const char* option;
  DWORD first, count;  // rows of Tr_Rules
};
enum WlanField { kWlanByType, kWlanByMode, kWlanByReturn };
struct WlanRule {
  const char* option;
  WlanField field;  // type: any record; mode and return value: records of the MAC interface
  DWORD value;
  const char* item;
};
struct MediaCodeName {
  DWORD code;
  const char* name;
};
struct CodeName {
  DWORD code;
  const char* name;
};
struct TrayNumberName {
  DWORD number;
  const char* tray;
};
enum MediaMatch : DWORD { kMatchCode = 1, kMatchColour = 2, kMatchSecondSide = 4 };
struct MediaTypeRule {
  DWORD flags;
  DWORD code, colour, secondSide;
  std::string name;
};

std::span<const ModelIdentifier> Tr_ModelIdentifiers();
std::span<const OptionBitRow> Tr_OptionBitRows();
std::span<const MaskBit> Tr_FinisherBitRows();
std::span<const RuleSet> Tr_RuleSets();
std::span<const OptionRuleRow> Tr_Rules();
std::span<const WlanRule> Tr_WlanRules();
// The 41 media codes and their names (the last row, 0xFFFFFFFF, has none).
std::span<const MediaCodeName> Tr_MediaCodes();
std::span<const CodeName> Tr_SizeNames();
std::span<const CodeName> Tr_OrientationNames();
std::span<const TrayNumberName> Tr_TrayNumbers();
// The 73 rows, first match wins.
std::span<const MediaTypeRule> Tr_MediaTypeRules();
