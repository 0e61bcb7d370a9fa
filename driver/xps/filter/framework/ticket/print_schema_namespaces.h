// The namespaces of print tickets: the Print Schema framework and keywords, XML Schema and XML
// Schema instance, and the driver's two private namespaces, chosen in ticket operations by a
// small integer kind.
//
// The private namespaces are "<host>/windows/printing/printschema/Devmode" (the private DEVMODE
// namespace, conventional prefix zqdm) and "<host>/windows/printing/printschema/Caldera" (the
// private maker namespace, conventional prefix zq). Their scheme and host part is one setting of
// the platform layer, PRINTSCHEMA_HOST (environment variable VLDR_PRINTSCHEMA_HOST), the same
// for every module; without it the host part is kDefaultPrivateHost.
#pragma once

#include <string>

namespace xpsfw {

enum NamespaceKind : int {
  kNamespaceFramework = 0,
  kNamespaceKeywords = 1,
  kNamespacePrivate = 2,
  kNamespaceMaker = 3,
};

// Scopes of a ticket: the numbering of the merge and of the ticket levels.
enum TicketScope : int { kScopePage = 0, kScopeDocument = 1, kScopeJob = 2 };

inline constexpr char16_t kFrameworkUri[] =
    u"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework";
inline constexpr char16_t kKeywordsUri[] =
    u"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords";
inline constexpr char16_t kXsiUri[] = u"http://www.w3.org/2001/XMLSchema-instance";
inline constexpr char16_t kXsdUri[] = u"http://www.w3.org/2001/XMLSchema";

inline constexpr char kDefaultPrivateHost[] = "http://schemas.veldraneworks.com";
inline constexpr char16_t kPrivatePath[] = u"/windows/printing/printschema/Devmode";
inline constexpr char16_t kMakerPath[] = u"/windows/printing/printschema/Caldera";

// The private DEVMODE and maker namespace URIs with the configured host part.
std::u16string PrivateNamespaceUri();
std::u16string MakerNamespaceUri();

}  // namespace xpsfw
