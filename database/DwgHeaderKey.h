#pragma once

class OdDbKey;

// The process-wide header-variable key the host services hand out.
OdDbKey* DwgHeaderKey();
