#pragma once
// A clean slate for each services test: a fresh persistent data folder, every outside
// service stand-in as a new process finds it (plat::ResetStandIns: no ad network installed,
// no waiting main-thread tasks), and the log captured (silently).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "platform/StandInReset.h"
#include "platform/attribution/AttributionAnalytics.h"
#include "platform/backend/GeneralAnalytics.h"
#include "platform/backend/RemoteConfigService.h"
#include "tests/support/TempDir.h"

namespace zxtest {

class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest() {
    previousDataPath_ = eng::Application::PersistentDataPath();
    eng::Application::SetPersistentDataPath(data_.Path());
    plat::ResetStandIns();
  }
  ~ServicesTest() override {
    plat::ResetStandIns();
    eng::Application::SetPersistentDataPath(previousDataPath_);
  }

  // Runs the main-thread tasks of `frames` frames.
  static void Frames(int frames = 1) {
    for (int i = 0; i < frames; ++i) eng::MainThread::RunDue();
  }

  std::filesystem::path DataFile(const std::string& name) const { return data_ / name; }

  void WriteFile(const std::filesystem::path& file, const std::string& text) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
  }
  void WriteRemoteConfig(const nlohmann::json& values) const {
    WriteFile(DataFile(plat::RemoteConfigService::kFileName), values.dump());
  }
  static std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The "name" of each event line the stand-in wrote, in order.
  static std::vector<std::string> EventNames(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    for (const std::string& line : lines) {
      const auto record = nlohmann::json::parse(line);
      if (record.value("call", "") == "event") names.push_back(record.at("name"));
    }
    return names;
  }
  static std::vector<std::string> GeneralEvents() {
    return EventNames(plat::GeneralAnalytics::Lines());
  }
  static std::vector<std::string> AttributionEvents() {
    return EventNames(plat::AttributionAnalytics::Lines());
  }
  static nlohmann::ordered_json LastLine(const std::vector<std::string>& lines) {
    return lines.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json::parse(lines.back());
  }

  TempDir data_;
  eng::LogCapture log_;

 private:
  std::filesystem::path previousDataPath_;
};

}  // namespace zxtest
