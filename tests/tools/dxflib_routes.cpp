// Writes two route drawings through dxflib, the DXF library of another CAD
// program, for the import's tests: an R12 file whose route on layer "trasa"
// is a POLYLINE with VERTEX entities, and an R2000 file where dxflib writes
// the same route as an LWPOLYLINE. dxflib opens each file with its "999"
// comment line.
//
//     dxflib_routes <folder>
#include <dxflib/dl_dxf.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

bool write_route(const std::string& path, DL_Codes::version version) {
    DL_Dxf dxf;
    std::unique_ptr<DL_WriterA> dw(dxf.out(path.c_str(), version));
    if (!dw) return false;
    dxf.writeHeader(*dw);
    dw->sectionEnd();
    dw->sectionTables();
    dxf.writeVPort(*dw);
    dw->tableLinetypes(3);
    dxf.writeLinetype(*dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf.writeLinetype(*dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf.writeLinetype(*dw, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
    dw->tableEnd();
    dw->tableLayers(2);
    dxf.writeLayer(*dw, DL_LayerData("0", 0), DL_Attributes("", DL_Codes::black, 100, "CONTINUOUS", 1.0));
    dxf.writeLayer(*dw, DL_LayerData("trasa", 0), DL_Attributes("", DL_Codes::red, 100, "CONTINUOUS", 1.0));
    dw->tableEnd();
    dw->tableStyle(1);
    dxf.writeStyle(*dw, DL_StyleData("standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
    dw->tableEnd();
    dxf.writeView(*dw);
    dxf.writeUcs(*dw);
    dw->tableAppid(1);
    dxf.writeAppid(*dw, "ACAD");
    dw->tableEnd();
    dxf.writeDimStyle(*dw, 1, 1, 1, 1, 1);
    dxf.writeBlockRecord(*dw);
    dw->tableEnd();
    dw->sectionEnd();
    dw->sectionBlocks();
    dxf.writeBlock(*dw, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(*dw, "*Model_Space");
    dxf.writeBlock(*dw, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(*dw, "*Paper_Space");
    dw->sectionEnd();
    dw->sectionEntities();
    const DL_Attributes on_route("trasa", 256, -1, "BYLAYER", 1.0);
    dxf.writePolyline(*dw, DL_PolylineData(3, 0, 0, 0), on_route);
    dxf.writeVertex(*dw, DL_VertexData(0, 0, 0, 0));
    dxf.writeVertex(*dw, DL_VertexData(10, 0, 0, 0));
    dxf.writeVertex(*dw, DL_VertexData(20, 5, 0, 0));
    dxf.writePolylineEnd(*dw);
    dxf.writeLine(*dw, DL_LineData(100, 0, 0, 110, 0, 0), on_route);
    dw->sectionEnd();
    if (version != DL_Codes::AC1009) {
        dxf.writeObjects(*dw);
        dxf.writeObjectsEnd(*dw);
    }
    dw->dxfEOF();
    dw->close();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dxflib_routes <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (!write_route(folder + "/dxflib_r12.dxf", DL_Codes::AC1009)) return 1;
    if (!write_route(folder + "/dxflib_r2000.dxf", DL_Codes::AC1015)) return 1;
    return 0;
}
