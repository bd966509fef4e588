#pragma once
// A host program on the test's X server, seen and driven from outside as a person would: its
// windows found by their titles, clicked at their own coordinates, typed into with real key events
// (xdotool through the server's XTest extension), and what it prints read at the end.
#include <QProcess>
#include <QString>
#include <QStringList>

class HostOnDisplay {
 public:
  // Starts PROGRAM with ARGS on the display in $DISPLAY.
  HostOnDisplay(const QString& program, const QStringList& args);
  ~HostOnDisplay();

  // The visible window titled exactly TITLE, waited for up to 20 s; 0 when it never shows.
  QString window(const QString& title);
  // Whether no visible window is titled TITLE any more, waited for up to 20 s.
  bool gone(const QString& title);
  // Clicks at X,Y inside WINDOW.
  bool click(const QString& window, int x, int y);
  // Gives WINDOW the keyboard (there is no window manager to do it) and presses KEYS (xdotool's
  // names, e.g. alt+s) or types TEXT.
  bool keys(const QString& window, const QString& keys);
  bool type(const QString& window, const QString& text);
  // Waits for the program to end; its exit code, -1 when it did not end by itself in 20 s.
  int finish();
  QString output() const { return output_; }
  QString errors() const { return errors_; }

 private:
  QProcess process_;
  QString output_, errors_;
};
