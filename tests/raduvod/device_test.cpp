// The device over a front end of the test's own: how it polls and presents, and what the plane-clearing
// functions take away.
#include "raduvod/device.h"

#include <gtest/gtest.h>

#include <deque>

#include "raduvod/dispatch.h"

namespace {

using raduvod::Device;
using raduvod::Family;
using raduvod::Frame;
using raduvod::MouseReport;

// A window-like front end: answers queued reports, else nothing, and remembers how it was asked.
class FakeFrontend : public raduvod::Frontend {
 public:
  std::deque<MouseReport> reports;
  std::vector<int> timeouts;
  int presented = 0;
  std::optional<MouseReport> poll_mouse(int timeout_ms) override {
    timeouts.push_back(timeout_ms);
    if (reports.empty()) return std::nullopt;
    MouseReport r = reports.front();
    reports.pop_front();
    return r;
  }
  std::optional<raduvod::KeyInput> poll_keys(int) override { return std::nullopt; }
  void present(const Frame&) override { ++presented; }
  std::uint32_t ticks() override { return 1234; }
};

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    device_ = Device::start_with(
        raduvod::Settings{}, nullptr,
        [this](const raduvod::FrontendContext&) {
          auto fe = std::make_unique<FakeFrontend>();
          frontend_ = fe.get();
          return fe;
        },
        &error);
    ASSERT_TRUE(device_) << error;
  }
  void TearDown() override {
    if (device_) device_->finish();
  }
  std::int32_t call(std::int32_t number, std::initializer_list<SysWord> args) {
    ParamBlock b{};
    b.w[0] = number;
    int k = 1;
    for (SysWord a : args) b.w[k++] = a;
    return raduvod::dispatch(device_.get(), Family::kUser, &b);
  }
  std::unique_ptr<Device> device_;
  FakeFrontend* frontend_ = nullptr;
};

// ---- polling without burning a core ----

TEST_F(DeviceTest, IdlePollPresentsOnceAndWaitsAboutAFrame) {
  std::int32_t x = -1, y = -1;
  call(1011, {100, 100});
  EXPECT_EQ(call(1006, {reinterpret_cast<SysWord>(&x), reinterpret_cast<SysWord>(&y)}), 0);
  EXPECT_EQ(frontend_->timeouts, (std::vector<int>{0, raduvod::kFrameMs}));
  EXPECT_EQ(frontend_->presented, 1);
  EXPECT_EQ(x, 255);  // nothing reported yet: the middle of the display
  EXPECT_EQ(y, 239);
  // Nothing changed: no new frame, and still the wait.
  call(1006, {reinterpret_cast<SysWord>(&x), reinterpret_cast<SysWord>(&y)});
  EXPECT_EQ(frontend_->presented, 1);
  EXPECT_EQ(frontend_->timeouts.size(), 4u);
}

TEST_F(DeviceTest, WaitingReportIsAnsweredAtOnceAndItsPositionKept) {
  frontend_->reports.push_back({40, 50, 1});
  std::int32_t x = 0, y = 0;
  EXPECT_EQ(call(1006, {reinterpret_cast<SysWord>(&x), reinterpret_cast<SysWord>(&y)}), 1);
  EXPECT_EQ(frontend_->timeouts, (std::vector<int>{0}));
  EXPECT_EQ(call(1006, {reinterpret_cast<SysWord>(&x), reinterpret_cast<SysWord>(&y)}), 0);
  EXPECT_EQ(x, 40);  // no new input: where the mouse last was, no press
  EXPECT_EQ(y, 50);
  EXPECT_EQ(call(807, {}), 1234);
}

// ---- what 454 and 455 clear ----

TEST_F(DeviceTest, ClearsTakeTheirPlanesOnly) {
  call(359, {0, 0, 511, 479, 0xFF, -1});  // every plane set
  ASSERT_EQ(device_->display().pixel(7, 9), 0xFF);
  call(454, {-1});
  EXPECT_EQ(device_->display().pixel(7, 9), 0xE0);
  EXPECT_EQ(device_->display().pixel(511, 479), 0xE0);
  call(455, {-1});
  EXPECT_EQ(device_->display().pixel(0, 0), 0xC0);
  EXPECT_EQ(device_->display().pixel(511, 479), 0xC0);
}

}  // namespace
