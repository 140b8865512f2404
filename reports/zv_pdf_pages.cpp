// zv-pdf-pages <pdf> <dpi> <page> <jpg> [<page> <jpg> ...]: writes JPG pages of a report's PDF for
// the application, which runs a few of these at once.
#include "PdfPageRenderer.h"

int main(int argc, char *argv[])
{
    return PdfPageRenderer::helperMain(argc, argv);
}
