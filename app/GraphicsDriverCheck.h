#pragma once

class CZrApplication;

// The graphics driver against the render library's list, warned about at most once.
void CheckGraphicsDriver(CZrApplication& application);
