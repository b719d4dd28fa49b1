#pragma once

class CZrApplication;

// Hands the drawing to a running instance, or makes this start the running
// instance, as one step under the channel's lock. True when this process is
// done (the running instance took the drawing).
bool HandOverOrRegister(CZrApplication& application, int argc, char** argv);
