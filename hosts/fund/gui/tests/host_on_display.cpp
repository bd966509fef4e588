/*
 * Drives a host program from outside with xdotool. Each query or action runs xdotool as a child
 * process, and a timeout, a crash or a nonzero exit counts as failure. Window lookups poll by
 * exact title every 100 ms for up to kPatienceMs, and QTest::qWait keeps this process's event loop
 * running meanwhile. The host's stdout and stderr are read only in finish().
 */
#include "host_on_display.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <optional>

namespace {

constexpr int kPatienceMs = 20000;

// xdotool with its arguments: what it printed, or nothing when it failed.
std::optional<QString> xdotool(const QStringList& args) {
  QProcess p;
  p.start("xdotool", args);
  if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return std::nullopt;
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Anchored and escaped, so the title matches whole and literally: "Elevation" does not match
// "Elevation prompt".
QString regex_for(const QString& title) { return "^" + QRegularExpression::escape(title) + "$"; }

}  // namespace

HostOnDisplay::HostOnDisplay(const QString& program, const QStringList& args) {
  process_.start(program, args);
  process_.waitForStarted(10000);
}

HostOnDisplay::~HostOnDisplay() {
  if (process_.state() != QProcess::NotRunning) {
    process_.kill();
    process_.waitForFinished(5000);
  }
}

QString HostOnDisplay::window(const QString& title) {
  QElapsedTimer waited;
  waited.start();
  // Stops early once the host has exited, since its window can no longer appear.
  while (waited.elapsed() < kPatienceMs && process_.state() != QProcess::NotRunning) {
    auto found = xdotool({"search", "--onlyvisible", "--name", regex_for(title)});
    if (found && !found->isEmpty()) {
      // The window must be drawn on the server before the pointer can reach it.
      QTest::qWait(300);
      // xdotool prints one window id per line; with several matches the first is used.
      return found->split('\n').front();
    }
    QTest::qWait(100);
  }
  return {};
}

bool HostOnDisplay::gone(const QString& title) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < kPatienceMs) {
    auto found = xdotool({"search", "--onlyvisible", "--name", regex_for(title)});
    // A failed search counts as gone, the same as an empty result.
    if (!found || found->isEmpty()) return true;
    QTest::qWait(100);
  }
  return false;
}

bool HostOnDisplay::click(const QString& window, int x, int y) {
  // X and Y are relative to the window's top-left corner, not the screen.
  return xdotool({"mousemove", "--sync", "--window", window, QString::number(x), QString::number(y),
                  "click", "1"})
      .has_value();
}

bool HostOnDisplay::keys(const QString& window, const QString& keys) {
  // The && skips the keys when focusing failed, so they never reach another window.
  return xdotool({"windowfocus", "--sync", window}) && xdotool({"key", keys});
}

bool HostOnDisplay::type(const QString& window, const QString& text) {
  return xdotool({"windowfocus", "--sync", window}) && xdotool({"type", text});
}

int HostOnDisplay::finish() {
  bool ended = process_.waitForFinished(kPatienceMs);
  output_ += QString::fromUtf8(process_.readAllStandardOutput());
  errors_ += QString::fromUtf8(process_.readAllStandardError());
  // On a timeout or crash, whatever output was read stays in output_ and errors_ for failure
  // messages.
  if (!ended || process_.exitStatus() != QProcess::NormalExit) return -1;
  return process_.exitCode();
}
