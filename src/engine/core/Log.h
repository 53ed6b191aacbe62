#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mr::engine {

// Plain log lines without levels, to standard error and optionally to a file.
// Each game owns its Log; tests install a capture to read the lines back. A window session
// turns the echo off, so the player's terminal shows only what is wrong (problem()).
class Log {
  public:
    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void line(std::string_view text);
    // A line about something that is wrong: like line(), and on standard error even when
    // the echo is off.
    void problem(std::string_view text);

    // Also append every line to this file (created if missing). False when it cannot open
    // or is not a regular file (a FIFO or a device there is left alone).
    bool openFile(const std::string& path);
    void setEchoToStderr(bool echo) { echo_ = echo; }
    bool hasFile() const { return file_ != nullptr; }
    // From now on every line goes to `next` instead (null: back to this log's own outputs);
    // the lines captured so far are handed to it first, as plain lines.
    void forwardTo(Log* next);

    // Keep lines in memory (for tests and the headless summary).
    void setCapture(bool capture) { capture_ = capture; }
    const std::vector<std::string>& captured() const { return captured_; }
    bool contains(std::string_view fragment) const;
    void clearCaptured() { captured_.clear(); }

  private:
    void write(std::string_view text, bool problem);

    bool echo_ = true;
    Log* forward_ = nullptr;
    bool capture_ = false;
    std::FILE* file_ = nullptr;
    std::vector<std::string> captured_;
};

}  // namespace mr::engine
