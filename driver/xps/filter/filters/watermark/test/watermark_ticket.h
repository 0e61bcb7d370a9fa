// Test support: a watermark page ticket whose features are kept by name, so that a case changes
// or drops just the features it is about. The usual ticket turns the watermark on with every
// feature present: centred, upright, 24-point "DRAFT" in Custom red (255, 0, 16), opaque, no
// frame, Regular.
#pragma once

#include "ticket/test/ticket_writer.h"

#include <map>
#include <string>

namespace xpswmk::testing {

class WatermarkTicket {
 public:
  WatermarkTicket() {
    Ref("PageZQdmWatermarkPositionX", 0);
    Ref("PageZQdmWatermarkPositionY", 0);
    Ref("PageZQdmWatermarkAngle", 0);
    Set("PageZQdmWatermarkText", w_.Option("") + w_.ScoredProperty("zqdm:Ref", w_.Value("DRAFT", "xsd:string")));
    Ref("PageZQdmWatermarkTextFontSizePoint", 24);
    Switch("PageZQdmWatermarkFirstPageOnly", "OFF");
    Switch("PageZQdmWatermarkRepeat", "OFF");
    Colour("Custom", 255, 0, 16);
    Switch("PageZQdmWatermarkTransparent", "OFF");
    Ref("PageZQdmWatermarkTransparentPercent", 0);
    Switch("PageZQdmWatermarkTextFontBox", "OFF");
    Switch("PageZQdmWatermarkTextFontStyle", "Regular");
    Set("PageZQdmWatermarkTextFontName",
        w_.Option("") + w_.ScoredProperty("zqdm:PageZQdmWatermarkTextFontNameText", w_.Value("DejaVu Sans", "xsd:string")));
  }

  WatermarkTicket& Option(const std::string& option) {
    option_ = option;
    return *this;
  }
  // A feature nested in PageZQdmWatermark with the given body.
  WatermarkTicket& Set(const std::string& feature, const std::string& body) {
    features_[feature] = body;
    return *this;
  }
  WatermarkTicket& Drop(const std::string& feature) {
    features_.erase(feature);
    return *this;
  }
  WatermarkTicket& Switch(const std::string& feature, const std::string& option, const std::string& more = "") {
    return Set(feature, w_.Option("zqdm:" + option) + more);
  }
  WatermarkTicket& Ref(const std::string& feature, long value) {
    return Set(feature, w_.Option("") + w_.IntegerProperty("zqdm:Ref", value));
  }
  WatermarkTicket& Text(const std::string& text) {
    return Set("PageZQdmWatermarkText", w_.Option("") + w_.ScoredProperty("zqdm:Ref", w_.Value(text, "xsd:string")));
  }
  // The colour feature: option "Custom" reads the ...Custom components, any other the plain ones.
  // A component below 0 is left out.
  WatermarkTicket& Colour(const std::string& option, long r, long g, long b) {
    std::string suffix = option == "Custom" ? "Custom" : "";
    std::string body;
    const char* names[] = {"R", "G", "B"};
    long values[] = {r, g, b};
    for (int i = 0; i < 3; ++i)
      if (values[i] >= 0)
        body += w_.IntegerProperty(std::string("zqdm:PageZQdmWatermarkTextFontColor") + names[i] + suffix, values[i]);
    return Set("PageZQdmWatermarkTextFontColor", w_.Option("zqdm:" + option, body));
  }
  WatermarkTicket& Density(const std::string& option, long percent) {
    std::string property = option == "Custom" ? "zqdm:PageZQdmWatermarkTextFontDensityPercentCustom"
                                              : "zqdm:PageZQdmWatermarkTextFontDensityPercent";
    return Set("PageZQdmWatermarkTextFontDensity", w_.Option("zqdm:" + option, w_.IntegerProperty(property, percent)));
  }
  WatermarkTicket& Frame(const std::string& type) {
    return Switch("PageZQdmWatermarkTextFontBox", "ON",
                  w_.Feature("zqdm:PageZQdmWatermarkTextFontBoxType", w_.Option("zqdm:" + type)));
  }

  // The ticket, with more features after the watermark's.
  std::string Xml(const std::string& more = "") const {
    std::string nested;
    for (const auto& [name, body] : features_) nested += w_.Feature("zqdm:" + name, body);
    return w_.Ticket(w_.Feature("zqdm:PageZQdmWatermark", w_.Option("zqdm:" + option_) + nested) + more);
  }

 private:
  xpsfw::testing::TicketWriter w_ = xpsfw::testing::TicketWriter::Usual();
  std::string option_ = "ON";
  std::map<std::string, std::string> features_;
};

}  // namespace xpswmk::testing
