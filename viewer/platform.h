#pragma once

#include "picture.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace gelmor {

// The controls the handlers name when they call the platform.
enum class PictureArea { Picture1 };
enum class Timer { Timer1 };

// An image holder is named `Image` followed by its number, 1 to 32.
struct ImageHolder {
    int number = 0;
};

// The only ways the window's handlers reach the windowing layer. The real
// program runs on the Qt implementation; tests run the same handlers on a
// scripted one that delivers queued ticks and input in ProcessPendingEvents.
class Platform {
public:
    virtual ~Platform() = default;

    // The picture the holder carries, decoded when the window was built.
    // Returns no status.
    virtual PictureRef GetPicture(ImageHolder holder) = 0;

    // Shows `picture` in the picture area (nothing for an empty reference).
    // A negative status is a failure.
    virtual int SetPicture(PictureArea area, const PictureRef& picture) = 0;

    // Sets the tick interval in milliseconds, unclamped. A negative status is
    // a failure.
    virtual int SetInterval(Timer timer, std::int32_t milliseconds) = 0;

    // Delivers every waiting event to its handler before returning.
    virtual void ProcessPendingEvents() = 0;

    // Ends the program at once; never returns.
    [[noreturn]] virtual void EndProgram() = 0;
};

// Raised by a handler for a run-time error. Nothing catches it inside a
// handler: the platform reports it and ends the program.
class RuntimeError : public std::runtime_error {
public:
    enum class Kind {
        IndexOutOfBounds,  // an index into `frames` outside 0 to 35
        FloatingPoint,     // an invalid operation, a division by zero or an overflow
        PlatformCall,      // SetPicture or SetInterval reported a failure
    };

    RuntimeError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// Thrown by EndProgram implementations to leave the handler at once. The
// platform's event boundary catches it and ends the program with `status`.
struct ProgramEnded {
    int status = 0;
};

} // namespace gelmor
