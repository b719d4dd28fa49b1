#pragma once

// Makes "RxRasterServices" loadable through the dynamic linker: a module
// compiled into the program that reads BMP and PNG streams into raster images
// and, while loaded, attaches the kernel's raster extension to them.
void RegisterRasterServicesModule();
void UnregisterRasterServicesModule();
