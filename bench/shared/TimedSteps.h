// Benchmarks of one step of a program's windows: each iteration makes the
// windows the step works on, times the step up to the last message it
// queued, then checks and lets go of the windows, these outside the timing.
#pragma once

#include "WinMessageQueue.h"

#include <benchmark/benchmark.h>

// Every waiting message handled, up to a quit.
inline void PumpAllMessages()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
            break;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// make() gives a pointer to the subject of the step, null when it cannot
// be made (the run ends with makeError); step(subject) is timed with the
// messages it queued; check(subject) gives null or the error the run ends
// with.
template <class Make, class Step, class Check>
void TimeEachStep(benchmark::State& state, const char* makeError, const Make& make,
                  const Step& step, const Check& check)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            const auto subject = make();
            if (subject == nullptr)
            {
                state.SkipWithError(makeError);
                break;
            }
            state.ResumeTiming();
            step(*subject);
            PumpAllMessages();
            state.PauseTiming();
            if (const char* error = check(*subject))
                state.SkipWithError(error);
        }
        state.ResumeTiming();
    }
}
