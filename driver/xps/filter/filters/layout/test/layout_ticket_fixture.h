// Test support: layout tickets made of the framework's ticket writer's pieces. A base body holds
// the papers and the orientation every layout read needs; cases add their features to it.
#pragma once

#include "ticket/test/ticket_writer.h"

#include <string>

namespace xpslayout::testing {

using xpsfw::testing::TicketWriter;

class LayoutTicket {
 public:
  explicit LayoutTicket(TicketWriter w = TicketWriter::Usual()) : w_(std::move(w)) {}

  // A paper feature with its eight numbers and device name ("" leaves it out).
  std::string Paper(const std::string& feature, const std::string& option, const std::string& deviceName = "psk:ISOA4",
                    long width = 21000, long height = 29700, long widthDots = 4960, long heightDots = 7015,
                    long printableWidth = 4760, long printableHeight = 6815, long marginX = 100,
                    long marginY = 100) const {
    const long n[] = {width, height, widthDots, heightDots, printableWidth, printableHeight, marginX, marginY};
    const char* suffix[] = {"Width", "Height", "WidthDot", "HeightDot", "PrintableWidthDot", "PrintableHeightDot",
                            "MarginDotX", "MarginDotY"};
    std::string body;
    for (int i = 0; i < 8; ++i) body += w_.IntegerProperty("zqdm:" + feature + suffix[i], n[i]);
    if (!deviceName.empty())
      body += w_.ScoredProperty("zqdm:ZQDevicePrintTicketName", w_.Value(deviceName, "xsd:QName"));
    return w_.Feature("zqdm:" + feature, w_.Option("zqdm:" + option, body));
  }
  std::string Orientation(const std::string& option = "Portrait") const {
    return Opt("PageZQdmPaperOrientation", option);
  }
  // Input and output A4 and portrait.
  std::string Base() const {
    return Paper("PageZQdmPaperSize", "A4") + Paper("PageZQdmOutputPaperSize", "A4") + Orientation();
  }

  // A private feature with an option and, inside it, sub-features.
  std::string Opt(const std::string& feature, const std::string& option, const std::string& inner = "") const {
    return w_.Feature("zqdm:" + feature, w_.Option("zqdm:" + option) + inner);
  }
  // A private feature carrying a Ref value.
  std::string Ref(const std::string& feature, const std::string& value, const std::string& type = "xsd:integer") const {
    return w_.Feature("zqdm:" + feature, w_.Option("", w_.ScoredProperty("zqdm:Ref", w_.Value(value, type))));
  }
  std::string RefText(const std::string& feature, const std::string& value) const { return Ref(feature, value, "xsd:string"); }
  // An option with its Ref value inside (PageZQdmScaling "Manual" with its percentage).
  std::string OptRef(const std::string& feature, const std::string& option, long value) const {
    return w_.Feature("zqdm:" + feature,
                      w_.Option("zqdm:" + option, w_.ScoredProperty("zqdm:Ref", w_.Value(std::to_string(value)))));
  }
  // A device-capability property.
  std::string Capability(const std::string& name, const std::string& value) const {
    return w_.Property("zqdm:" + name, w_.Value(value, "xsd:string"));
  }
  // A tray option with a device name.
  std::string Tray(const std::string& feature, const std::string& option, const std::string& deviceName) const {
    std::string body = deviceName.empty()
                           ? ""
                           : w_.ScoredProperty("zqdm:ZQDevicePrintTicketName", w_.Value(deviceName, "xsd:QName"));
    return w_.Feature("zqdm:" + feature, w_.Option("zqdm:" + option, body));
  }

  std::string Ticket(const std::string& body) const { return w_.Ticket(body); }
  const TicketWriter& Writer() const { return w_; }

 private:
  TicketWriter w_;
};

}  // namespace xpslayout::testing
