// A queue beside the Tessera stand-in answering from the intermediate-server scenario, with a
// model that authenticates through an intermediate server and the test keys in the given mode.
#pragma once

#include "middle_server_scenario.h"
#include "tessera_host.h"
#include "user_auth_fixture.h"

#include "cipher_settings.h"
#include "model_info.h"
#include "test_support.h"
#include "vendor_name.h"

#include <cstring>
#include <optional>
#include <string>

namespace authtest {

class MiddleServerQueue : public QueueFixture {
 protected:
  void Start(const CipherSettings& mode, const std::string& scenario = MiddleServerScenario()) {
    host_.emplace();
    Vendor_SetBuiltInName();
    saved_ = g_ModelInfo;
    std::memset(&model_, 0, sizeof model_);
    model_.InterimAuthenticSetting = 1;
    g_ModelInfo = &model_;
    Cry_SetCipherSettings(mode);
    AddQueue();
    Scenario(scenario);
  }
  void TearDown() override {
    g_ModelInfo = saved_;
    Cry_SetCipherSettings(CipherSettings{});
    QueueFixture::TearDown();
    host_.reset();
  }
  void Scenario(const std::string& text) { host_->folder().Scenario(text); }

  std::optional<tsratest::TesseraHost> host_;
  device::testing::ScopedTestKeys keys_;
  ModelInfo model_;
  ModelInfo* saved_ = nullptr;
};

}  // namespace authtest
