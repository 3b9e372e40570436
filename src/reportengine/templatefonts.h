// The font family the templates name, Arial, resolved as on the plants' workstations.
#pragma once

namespace reportengine
{

// Where Arial resolves to neither itself nor its metric twin Liberation Sans (the offscreen
// platform on Windows reads a single font folder and has no aliases), makes Liberation Sans
// stand in for it, as fontconfig's alias does on Linux. Once per process; needs the
// application object.
void resolveTemplateFonts();

} // namespace reportengine
