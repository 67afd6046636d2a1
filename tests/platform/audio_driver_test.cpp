#include <gtest/gtest.h>

#include "platform/backend_window.h"

// Only drivers with a server or device behind them are tried; the silent one
// always ends the list so the speaker never fails the window.
TEST(AudioDriverOrder, NamesOnlyWhatTheMachineHas) {
    struct Case {
        SoundFacts facts;
        const char* order;
    } cases[] = {
        {{}, "dummy"},
        {{.alsa = true}, "alsa,dummy"},
        {{.pulse = true, .alsa = true}, "pulseaudio,alsa,dummy"},
        {{.pipewire = true}, "pipewire,dummy"},
        {{.pulse = true, .pipewire = true, .alsa = true, .oss = true}, "pulseaudio,pipewire,alsa,dsp,dummy"},
        {{.oss = true}, "dsp,dummy"},
    };
    for (const Case& c : cases) EXPECT_EQ(AudioDriverOrder(c.facts), c.order);
}
