#pragma once

namespace mr::engine {

class Log;

// ALSA's library prints its own errors straight to standard error ("ALSA lib
// confmisc.c:855:(parse_card) cannot find card '0'" and so on, a dozen lines on a machine
// without a sound card) while SDL looks for an audio device. SDL loads the library itself,
// so it is loaded here too, by the same name, and its error handler is set to one that
// writes into `log` instead (only from the thread that called this; ALSA's messages from
// other threads are dropped). Does nothing where the library is not installed.
// `log` must outlive the audio device; quietAlsa(nullptr) drops the messages from then on.
void quietAlsa(Log* log);

}  // namespace mr::engine
