/*
 * Adapts a memo or an image to one interface for loading, saving, clearing and tracking changes.
 * BindControl picks the adapter from the control's runtime type, and the adapter passes its calls
 * on to the memo or the image's picture, so the modified flag lives there and not in the adapter.
 * The adapters hold plain references and own nothing: the control has to outlive the object
 * BindControl returned for it.
 */
#include "components/kxBoundControl.h"

#include "platform/TImage.h"

namespace {

constexpr const char* kTextFilter =
    "Text Files|*.ini;*.txt;*.log;*.dat;*.cfg|Text Files (*.txt)|*.txt|Ini Files "
    "(*.ini)|*.ini|Log Files (*.log)|*.log|Data Files (*.dat)|*.dat|Config Files "
    "(*.cfg)|*.cfg|All Files (*.*)|*.*";
constexpr const char* kAllFilesFilter = "All Files (*.*)|*.*";

class TBoundMemo : public TkxBoundControl {
public:
    explicit TBoundMemo(TCustomMemo& memo) : memo_(memo) {}
    bool HoldsContent() const override { return true; }
    void LoadFromFile(const std::string& path) override { memo_.LoadFromFile(path); }
    void SaveToFile(TFileWriter& file) override { memo_.SaveToFile(file); }
    bool Modified(bool) const override { return memo_.Modified(); }
    void SetModified(bool value) override { memo_.SetModified(value); }
    void Clear() override { memo_.Clear(); }
    std::string DefaultFilter() const override { return kTextFilter; }

private:
    TCustomMemo& memo_;
};

class TBoundImage : public TkxBoundControl {
public:
    explicit TBoundImage(TImage& image) : picture_(image.Picture()) {}
    bool HoldsContent() const override { return true; }
    void LoadFromFile(const std::string& path) override { picture_.LoadFromFile(path); }
    // A failed load leaves the image empty; the memo keeps the base's version, which does nothing.
    void ReadFailed() override { picture_.ClearGraphic(); }
    void SaveToFile(TFileWriter& file) override { picture_.SaveToFile(file); }
    bool BypassesReadError(const Exception& error) const override {
        return dynamic_cast<const EInvalidGraphic*>(&error) != nullptr;
    }
    bool Modified(bool) const override {
        // The flag belongs to the graphic, so without one the answer is false, whatever the
        // component's own flag says.
        return picture_.HasGraphic() && picture_.GraphicModified();
    }
    void SetModified(bool value) override {
        if (picture_.HasGraphic())
            picture_.SetGraphicModified(value);
    }
    void Clear() override { picture_.ClearGraphic(); }
    std::string DefaultFilter() const override { return picture_.GraphicFilter(); }

private:
    TPicture& picture_;
};

} // namespace

std::string TkxBoundControl::DefaultFilter() const {
    return kAllFilesFilter;
}

std::unique_ptr<TkxBoundControl> BindControl(TControl* control) {
    if (auto* memo = dynamic_cast<TCustomMemo*>(control))
        return std::make_unique<TBoundMemo>(*memo);
    if (auto* image = dynamic_cast<TImage*>(control))
        return std::make_unique<TBoundImage>(*image);
    // A null control ends here too, since dynamic_cast of null gives null.
    return std::make_unique<TkxBoundControl>();
}
