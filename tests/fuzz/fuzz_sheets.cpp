// Every sheet drawn from any project file: the input is opened as the main
// window opens a project (the project reader, the settings the file
// carries, the title block, every profile calculated), then the profile
// sheet, the network scheme, the cross-section at the current profile's
// first mark and the first project sump's sheet are drawn as the drawing
// command draws them, into a sink that writes no file, under a budget of
// 16 MB. A drawing ends: by its sheet, by the budget, or by an error the
// program raises by design on bad numbers (EMathError, EConvertError) or
// refuses with a box (EAbort). A hang is the fuzzer's time-out; a crash, a
// sanitizer report (the conversions of reals into whole numbers included)
// or any other exception is a finding. The program runs headless in a
// scratch HALVOREN_HOME, made once for the run; its boxes are answered.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "drawing/dxf_groups.h"
#include "forms/rys1.h"
#include "fuzz_support.h"
#include "model/state.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/job_feedback.h"
#include "platform/paths.h"
#include "platform/sysutils.h"

namespace {

// Every box is answered without a script: OK, and No to a question (so
// that nothing is saved).
class AnsweringServices : public HeadlessServices {
public:
    explicit AnsweringServices(const std::string& registry) : HeadlessServices(registry) {}
    int message_box(std::string_view text, std::string_view caption, unsigned flags) override {
        const unsigned buttons = flags & MB_BUTTONS_MASK;
        const int answer = buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDNO : IDOK;
        if (boxes.size() > 100) boxes.clear();
        boxes.push_back({std::string(text), std::string(caption), flags, answer});
        return answer;
    }
};

// The main window shown, the budget of these drawings set.
struct SheetsProgram : BasicHeadlessProgram<AnsweringServices> {
    SheetsProgram() {
        program->show_main_window();
        set_drawing_budget(16u << 20);
    }
};

// One sheet drawn; what the program raises by design ends it.
void draw(const std::function<void()>& choose) {
    choose();
    job_feedback feedback;
    try {
        Form1->draw_make("in", &feedback, false);
    } catch (const EMathError&) {
    } catch (const EConvertError&) {
    } catch (const EAbort&) {
    } catch (const drawing_too_large&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SheetsProgram sheets;
    const std::string path = scratch().file("projekt.hlv");
    write_file(path, input_text(data, size));
    decimal_separator = '.';
    Form1->OD1->FilterIndex = 1;
    try {
        Form1->otworz(path, false);
    } catch (const EMathError&) {
        return 0;
    } catch (const EConvertError&) {
        return 0;
    }
    model_state& m = model();
    if (m.profiles.empty()) return 0;
    m.current_profile = 0;
    draw([] { Form1->tb_PreviewProfile->SetDown(true); });
    draw([] { Form1->tb_PreviewScheme->SetDown(true); });
    if (!m.profiles[0].sections.empty()) {
        draw([] {
            TComboBox& box = *Form1->cb_CrossSections;
            box.Items().Clear();
            for (const przekroj& s : model().profiles[0].sections) box.Items().Add(s.name);
            box.SetItemIndex(0);
            Form1->tb_PreviewCrossSection->SetDown(true);
        });
    }
    if (!m.project.sumps.empty()) {
        draw([] {
            Form1->tb_PreviewSump->Tag = 100;
            Form1->tb_PreviewSump->SetDown(true);
        });
    }
    Form1->tb_PreviewSump->Tag = 0;
    Form1->tb_PreviewProfile->SetDown(true);
    return 0;
}
