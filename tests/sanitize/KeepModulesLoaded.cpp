// Linked into every program of the sanitizer build: libraries that the program loads stay
// loaded until it exits.
//
// LeakSanitizer names the module of each frame of a leak's stack when it reports, at exit. A
// library loaded and unloaded during the run (the graphics driver that the GL library loads
// for a context, the video back ends that SDL probes) is gone by then: its frames show as
// "<unknown module>", which no suppression can name, and the blocks still reachable only
// from its static data show as leaks. With every library kept loaded, reachable blocks stay
// reachable, and a real leak inside one of them names its module (tests/lsan.supp lists the
// few system libraries whose leaks are not ours).
//
// The program exports this definition, so every library's call resolves to it first.
extern "C" int dlclose(void*) { return 0; }
