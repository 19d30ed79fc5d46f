#pragma once
// The host tickle: a line feed typed to the host now and then so that an idle
// line is not dropped. Interval codes: 0 none, 1 ten seconds, 2 thirty seconds,
// 3 one minute, 4 five minutes, 5 ten minutes.

// Period of timer 3 for the interval, 0 for none.
inline int TicklePeriodMs(int interval)
{
    switch (interval) {
    case 1: return 10000;
    case 2: return 30000;
    case 3: case 4: case 5: return 60000;
    default: return 0;
    }
}

// One timer tick: counts it and says whether the tickle fires now (the count
// then starts again).
inline bool TickleTick(int interval, int& minuteCount)
{
    ++minuteCount;
    const bool fires = (interval >= 1 && interval <= 3) || (interval == 4 && minuteCount >= 5)
                       || (interval == 5 && minuteCount >= 10);
    if (fires)
        minuteCount = 0;
    return fires;
}
