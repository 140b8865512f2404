/*
 * Walks the item tree of a window and lists its layout faults: texts that outgrow their box or are
 * cut, texts that overlap, controls out of reach or covered, and expected texts that do not show.
 * One pass carries the clip, the opacity and the popup layer down the tree and collects texts and
 * controls; the comparisons follow, because overlaps and open popups can be judged only once the
 * whole tree is known. A finding is one line of six fields joined by " | ", and the allow list
 * matches the first five against patterns read from a file.
 */
#include "LayoutCheck.h"

#include <QColor>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr qreal kTolerance = 2.0; // antialiasing and rounding of the text layout
// Two texts must share at least this much both ways to count as overlapping, so neighbours that
// merely touch are not reported.
constexpr qreal kMinOverlap = 2.0;

// Handed down the walk by value: each branch narrows its own copy, and siblings do not see each
// other's clips.
struct Clip
{
    QRectF rect;          // scene rectangle every clipping ancestor leaves
    bool scrollX = false; // a flickable between can scroll this way
    bool scrollY = false;
    bool byAncestor = false; // an ancestor clips, not only the window
};

// The layer is the nearest popup item around the text, or null for the page itself.
struct TextInfo
{
    QQuickItem *item;
    QRectF painted; // scene coordinates, within the clip
    const QQuickItem *layer;
};

// Keeps the clip as it stood at the control, because the controls are judged after the walk, when
// that state is gone.
struct ControlInfo
{
    QQuickItem *item;
    Clip clip;
    const QQuickItem *layer;
};

// A clipped-text finding held back until the end of the walk, since a modal popup that makes it
// irrelevant may be met after the text.
struct Pending
{
    QString line;
    const QQuickItem *layer;
};

// inherits goes by class name, which also covers types derived in QML and needs no private Qt
// headers.
bool isText(const QQuickItem *item)
{
    return item->inherits("QQuickText");
}

bool isControl(const QQuickItem *item)
{
    if (item->inherits("QQuickPopupItem"))
        return false;
    return item->inherits("QQuickAbstractButton") || item->inherits("QQuickComboBox") ||
           item->inherits("QQuickSlider") || item->inherits("QQuickRangeSlider") || item->inherits("QQuickSpinBox") ||
           item->inherits("QQuickTextField") || item->inherits("QQuickTextArea");
}

// Brings a text into the form used for comparing and printing: tags dropped, each run of white
// space made one space, ends trimmed. More than 60 characters become the first 57 and three dots,
// 60 in all.
QString oneLine(QString text)
{
    text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QString());
    text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    text = text.trimmed();
    if (text.size() > 60)
        text = text.left(57) + QStringLiteral("...");
    return text;
}

// Names an item by the first of these that is not empty: its objectName, its own text, the text of
// a direct text child, its class name. Allow-list entries match this key, so another order here
// would change which entries apply.
QString keyOf(const QQuickItem *item)
{
    if (!item->objectName().isEmpty())
        return item->objectName();
    const QVariant text = item->property("text");
    if (text.isValid() && !text.toString().isEmpty())
        return oneLine(text.toString());
    for (const QQuickItem *child : item->childItems()) {
        if (isText(child) && !child->property("text").toString().isEmpty())
            return oneLine(child->property("text").toString());
    }
    return QString::fromLatin1(item->metaObject()->className());
}

bool isAncestor(const QQuickItem *ancestor, const QQuickItem *item)
{
    for (const QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        if (p == ancestor)
            return true;
    }
    return false;
}

// The result is upright in the scene: for a rotated item it is the box around it, not its exact
// outline.
QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// What draws an opaque surface: a filled rectangle, a picture, or a control whose background
// is one.
bool paintsOpaque(const QQuickItem *item)
{
    if (!item || !item->isVisible() || item->opacity() < 0.5)
        return false;
    if (item->inherits("QQuickRectangle")) {
        const QColor color = item->property("color").value<QColor>();
        return color.alphaF() > 0.5;
    }
    if (item->inherits("QQuickImage"))
        return true;
    // A control is as opaque as its background item; without one the recursive call gets null and
    // answers false.
    if (item->inherits("QQuickControl"))
        return paintsOpaque(item->property("background").value<QQuickItem *>());
    return false;
}

// Paint order among siblings: by z, then as declared.
bool paintsAfter(const QQuickItem *a, const QQuickItem *b, const QList<QQuickItem *> &siblings)
{
    // True when a is drawn over b: z 1 beats z 0 wherever they are declared, and at equal z the
    // later child wins.
    if (a->z() != b->z())
        return a->z() > b->z();
    return siblings.indexOf(const_cast<QQuickItem *>(a)) > siblings.indexOf(const_cast<QQuickItem *>(b));
}

// Flickable.flickableDirection
enum FlickDirection { AutoFlick = 0x0, HorizontalFlick = 0x1, VerticalFlick = 0x2, BothFlick = 0x3 };

int flickDirection(const QQuickItem *flickable)
{
    const int direction = flickable->property("flickableDirection").toInt();
    // Keeps the two direction bits only. Qt's AutoFlickIfNeeded is 0xC, has neither of them, and
    // so comes out as AutoFlick.
    return direction & BothFlick ? direction & BothFlick : AutoFlick;
}

// A horizontal scroll bar the reader can take: not switched off, and with something to scroll.
bool offersHorizontalBar(const QQuickItem *flickable)
{
    // In a ScrollView the bars are children of the view, not of its flickable, so the view is
    // searched as well.
    QList<const QQuickItem *> owners{flickable};
    if (flickable->parentItem() && flickable->parentItem()->inherits("QQuickScrollView"))
        owners << flickable->parentItem();
    for (const QQuickItem *owner : std::as_const(owners)) {
        for (const QQuickItem *child : owner->childItems()) {
            if (!child->inherits("QQuickScrollBar") || !child->isVisible())
                continue;
            if (child->property("orientation").toInt() != Qt::Horizontal)
                continue;
            // The size of a scroll bar is the visible share of the content: 1.0 means all of it
            // fits, 0.4 that more than half is out of view.
            if (child->property("policy").toInt() != Qt::ScrollBarAlwaysOff && child->property("size").toReal() < 1.0)
                return true;
        }
    }
    return false;
}

bool scrollsDown(const QQuickItem *flickable)
{
    if (!flickable->property("interactive").toBool() || flickDirection(flickable) == HorizontalFlick)
        return false;
    // The spare pixel absorbs rounding: in a height of 600, content of 601 does not scroll and
    // content of 602 does.
    return flickable->property("contentHeight").toReal() > flickable->height() + 1;
}

// Sideways only when that is the flickable's way (a strip of tabs or dates), or both ways were
// asked for, or a horizontal scroll bar shows: content that merely grew wider than a page that
// scrolls down is cut, not scrolled.
bool scrollsSideways(const QQuickItem *flickable)
{
    if (!flickable->property("interactive").toBool() ||
        flickable->property("contentWidth").toReal() <= flickable->width() + 1)
        return false;
    switch (flickDirection(flickable)) {
    case HorizontalFlick:
    case BothFlick:
        return true;
    case VerticalFlick:
        return false;
    default:
        // With no direction set, content of 900x2000 in a view of 800x600 scrolls down, so its
        // extra width counts as cut unless a horizontal bar shows; content of 900x500 does scroll
        // sideways.
        return !scrollsDown(flickable) || offersHorizontalBar(flickable);
    }
}

// Serves one walk of one scene: walk fills the lists, then finish turns them into findings. It
// keeps plain pointers to the items, so the scene must not change between the two calls.
class Walker
{
public:
    Walker(QQuickWindow *window, QString prefix, QStringList wholeTexts)
        : m_window(window)
        , m_prefix(std::move(prefix))
        , m_wholeTexts(std::move(wholeTexts))
    {}

    // Goes depth first. An item's own text or control is recorded against the clip of its
    // ancestors, before its own clip narrows the copy passed to its children.
    void walk(QQuickItem *item, Clip clip, qreal opacity, const QQuickItem *layer)
    {
        if (!item->isVisible())
            return;
        // Opacity multiplies down the tree: 0.2 inside 0.2 gives 0.04, which is below the limit,
        // so the whole branch counts as invisible.
        opacity *= item->opacity();
        if (opacity < 0.05)
            return;
        if (item->inherits("QQuickPopupItem")) {
            layer = item;
            // The modal property belongs to the popup object, which is the QObject parent of this
            // item and not its visual parent.
            const QObject *popup = item->parent();
            if (popup && popup->property("modal").toBool())
                m_modalOpen = true;
        }
        const QRectF rect = sceneRect(item);
        if (isText(item))
            text(item, clip, layer);
        if (isControl(item) && item->width() > 0 && item->height() > 0)
            m_controls.append({item, clip, layer});
        if (item->clip()) {
            clip.rect = clip.rect.intersected(rect);
            clip.byAncestor = true;
            if (clip.rect.width() < 1 || clip.rect.height() < 1)
                return; // folded away
        }
        if (item->inherits("QQuickFlickable")) {
            const bool sideways = scrollsSideways(item);
            // The flags are only ever switched on: once a flickable on the way scrolls along an
            // axis, what lies beyond the clip on that axis can be brought into view.
            clip.scrollX = clip.scrollX || sideways;
            clip.scrollY = clip.scrollY || scrollsDown(item);
            // Content that runs past the sides of a flickable the reader does not move sideways is
            // cut there (or drawn over what lies beside it) whether the flickable clips or not.
            if (!sideways && !clip.scrollX) {
                // Only the sides are narrowed. With the window 1280 wide and the flickable ending
                // at 800, the right edge becomes 800, and a text reaching 900 is then reported as
                // cut.
                clip.rect.setLeft(std::max(clip.rect.left(), rect.left()));
                clip.rect.setRight(std::min(clip.rect.right(), rect.right()));
                clip.byAncestor = true;
                if (clip.rect.width() < 1)
                    return;
            }
        }
        for (QQuickItem *child : item->childItems())
            walk(child, clip, opacity, layer);
    }

    // To be called after walk. The lists are filtered before the three checks below run, so those
    // checks do not see items behind a modal popup.
    QStringList finish(QObject *scene)
    {
        // Behind a modal popup the page is dimmed and out of reach: only what the popups show
        // counts.
        if (m_modalOpen) {
            // A null layer marks the page. Items in popups that are not modal have a layer and
            // stay, even beside a modal one.
            m_texts.erase(std::remove_if(m_texts.begin(), m_texts.end(), [](const TextInfo &t) { return !t.layer; }),
                          m_texts.end());
            m_controls.erase(
                std::remove_if(m_controls.begin(), m_controls.end(), [](const ControlInfo &c) { return !c.layer; }),
                m_controls.end());
            QStringList kept;
            for (const Pending &p : std::as_const(m_textFindings)) {
                if (p.layer)
                    kept << p.line;
            }
            m_findings = kept;
        } else {
            for (const Pending &p : std::as_const(m_textFindings))
                m_findings << p.line;
        }
        overlaps();
        hiddenControls();
        empty(scene);
        return m_findings;
    }

private:
    // Adds a line once, so two items with the same key and detail give one finding. The prefix
    // fills three of the six fields. All strings go into a single arg call, so a "%1" inside a key
    // is left as it is.
    void report(const QString &kind, const QString &key, const QString &detail)
    {
        const QString line = QStringLiteral("%1 | %2 | %3 | %4").arg(kind, m_prefix, key, detail);
        if (!m_findings.contains(line))
            m_findings.append(line);
    }

    // Records a text that shows and reports at most one fault for it, in this order: larger than
    // its box, shortened, cut by the clip. A text scrolled or paged out of view is not recorded,
    // so it does not count as showing in the later checks either.
    void text(QQuickItem *item, const Clip &clip, const QQuickItem *layer)
    {
        const QString content = item->property("text").toString();
        if (oneLine(content).isEmpty())
            return;
        const QRectF box(0, 0, item->width(), item->height());
        // The bounding rectangle of a Text covers what it paints, which can exceed the size the
        // layout gave it. Painted 130 wide in a box of 100, it passes the limit of 102 and is
        // reported; 101 is tolerated.
        const QRectF local = item->boundingRect();
        const QRectF painted = item->mapRectToScene(local);
        const QRectF shown = painted.intersected(clip.rect);
        if (shown.isEmpty() && (clip.scrollX || clip.scrollY || clip.byAncestor))
            return; // scrolled or paged out of view
        // If nothing of it is visible here, the text lies outside the window with no way to scroll
        // to it; it keeps its full rectangle and goes on to the tests below.
        m_texts.append({item, shown.isEmpty() ? painted : shown, layer});
        const bool wider = local.left() < box.left() - kTolerance || local.right() > box.right() + kTolerance;
        const bool taller = local.top() < box.top() - kTolerance || local.bottom() > box.bottom() + kTolerance;
        if (wider || taller) {
            reportText(layer, keyOf(item),
                       QStringLiteral("text %1x%2 in a box of %3x%4")
                           .arg(qRound(local.width()))
                           .arg(qRound(local.height()))
                           .arg(qRound(box.width()))
                           .arg(qRound(box.height())));
            return;
        }
        // Texts the scene names by objectName show whole: elided or cut short by their line
        // count, they say less than they mean.
        if (m_wholeTexts.contains(item->objectName()) && item->property("truncated").toBool()) {
            reportText(layer, keyOf(item), QStringLiteral("shortened, not shown whole"));
            return;
        }
        // An axis that can scroll is left out, as the reader can bring the rest into view.
        // Otherwise a text ending at 803 under a clip ending at 800 is over the tolerance and
        // counts as cut.
        const bool cutX = !clip.scrollX && (painted.left() < clip.rect.left() - kTolerance ||
                                            painted.right() > clip.rect.right() + kTolerance);
        const bool cutY = !clip.scrollY && (painted.top() < clip.rect.top() - kTolerance ||
                                            painted.bottom() > clip.rect.bottom() + kTolerance);
        if (cutX || cutY)
            reportText(layer, keyOf(item), QStringLiteral("cut by its clipping ancestor"));
    }

    // Takes each pair once, as j starts after i. Texts in different layers are skipped, because a
    // popup is meant to lie over the page, and so are texts nested in each other.
    void overlaps()
    {
        for (int i = 0; i < m_texts.size(); ++i) {
            for (int j = i + 1; j < m_texts.size(); ++j) {
                const TextInfo &a = m_texts.at(i);
                const TextInfo &b = m_texts.at(j);
                if (a.layer != b.layer || isAncestor(a.item, b.item) || isAncestor(b.item, a.item))
                    continue;
                // The same words drawn twice in one place (a highlight over its label) read as one.
                if (oneLine(a.item->property("text").toString())
                        .compare(oneLine(b.item->property("text").toString()), Qt::CaseInsensitive) == 0)
                    continue;
                // The stored rectangles are already reduced to the visible part, so texts that
                // would meet only in a clipped region are not reported.
                const QRectF both = a.painted.intersected(b.painted);
                if (both.width() < kMinOverlap || both.height() < kMinOverlap)
                    continue;
                report(QStringLiteral("overlap"), keyOf(a.item) + QStringLiteral(" / ") + keyOf(b.item),
                       QStringLiteral("%1x%2 px in common").arg(qRound(both.width())).arg(qRound(both.height())));
            }
        }
    }

    // Looks for controls that cannot be reached, either outside their clip or under something
    // else. A control gets at most one finding, because the search for a cover is skipped once it
    // is out of the clip.
    void hiddenControls()
    {
        for (const ControlInfo &control : std::as_const(m_controls)) {
            QQuickItem *item = control.item;
            const QRectF rect = sceneRect(item);
            const Clip &clip = control.clip;
            const bool outX = !clip.scrollX && (rect.left() < clip.rect.left() - kTolerance ||
                                                rect.right() > clip.rect.right() + kTolerance);
            // In a window 800 high, a control at 780 with a height of 40 ends at 820 and is
            // reported, unless a flickable around it scrolls down.
            const bool outY = !clip.scrollY && (rect.top() < clip.rect.top() - kTolerance ||
                                                rect.bottom() > clip.rect.bottom() + kTolerance);
            if (outX || outY) {
                report(QStringLiteral("hidden"), keyOf(item),
                       QStringLiteral("at %1,%2 %3x%4 outside %5,%6 %7x%8")
                           .arg(qRound(rect.x()))
                           .arg(qRound(rect.y()))
                           .arg(qRound(rect.width()))
                           .arg(qRound(rect.height()))
                           .arg(qRound(clip.rect.x()))
                           .arg(qRound(clip.rect.y()))
                           .arg(qRound(clip.rect.width()))
                           .arg(qRound(clip.rect.height())));
                continue;
            }
            // A later sibling of the control, or of an ancestor below the nearest flickable or
            // popup, that paints an opaque surface over half of it or more.
            const qreal area = rect.width() * rect.height();
            // The cover may be a sibling of any container around the control, so the search climbs
            // one level at a time and compares paint order at that level.
            for (QQuickItem *level = item; level && level->parentItem(); level = level->parentItem()) {
                QQuickItem *parent = level->parentItem();
                const QList<QQuickItem *> siblings = parent->childItems();
                bool covered = false;
                for (QQuickItem *sibling : siblings) {
                    if (sibling == level || !paintsAfter(sibling, level, siblings) || !paintsOpaque(sibling))
                        continue;
                    const QRectF over = sceneRect(sibling).intersected(rect);
                    // A control of 200x40 has an area of 8000: a cover over 100x40 of it reaches
                    // the half and is reported, one over 99x40 is not.
                    if (over.width() * over.height() >= 0.5 * area) {
                        report(QStringLiteral("hidden"), keyOf(item), QStringLiteral("under %1").arg(keyOf(sibling)));
                        covered = true;
                        break;
                    }
                }
                // Tested after the siblings, so those directly inside the flickable, popup or
                // content item are still examined before the climb ends.
                if (covered || parent->inherits("QQuickFlickable") || parent->inherits("QQuickPopupItem") ||
                    parent == m_window->contentItem())
                    break;
            }
        }
    }

    void empty(QObject *scene)
    {
        // With no text at all, one finding says it; going through the named texts would only
        // repeat it for each.
        if (m_texts.isEmpty()) {
            report(QStringLiteral("empty"), QStringLiteral("-"), QStringLiteral("no text shows"));
            return;
        }
        const QVariant named = scene->property("sceneTexts");
        if (!named.isValid())
            return;
        for (const QVariant &want : named.toList()) {
            const QString wanted = oneLine(want.toString());
            const bool shows = std::any_of(m_texts.cbegin(), m_texts.cend(), [&](const TextInfo &t) {
                // Containing the wanted text is enough: "Left" is found in "Left eye".
                return oneLine(t.item->property("text").toString()).contains(wanted);
            });
            // Every string contains the empty one, so an empty wanted text would pass unnoticed;
            // it is reported as a finding of its own.
            if (wanted.isEmpty() || !shows)
                report(QStringLiteral("empty"), wanted.isEmpty() ? QStringLiteral("(empty text)") : wanted,
                       QStringLiteral("a text the scene names does not show"));
        }
    }

    // Like report, but the line waits in the pending list together with its layer, so finish can
    // still drop it. Of equal lines the first is kept, with its layer.
    void reportText(const QQuickItem *layer, const QString &key, const QString &detail)
    {
        const QString line = QStringLiteral("clipped | %1 | %2 | %3").arg(m_prefix, key, detail);
        for (const Pending &p : std::as_const(m_textFindings)) {
            if (p.line == line)
                return;
        }
        m_textFindings.append({line, layer});
    }

    QQuickWindow *m_window;
    QString m_prefix;
    QStringList m_wholeTexts;
    // Set by a visible modal popup and not reset, one reason to use a new Walker for each scene.
    bool m_modalOpen = false;
    QList<Pending> m_textFindings;
    QList<TextInfo> m_texts;
    QList<ControlInfo> m_controls;
    QStringList m_findings;
};

} // namespace

QStringList LayoutCheck::findings(QQuickWindow *window, QObject *scene, const QString &sceneName, int width,
                                  const QString &language)
{
    QStringList wholeTexts;
    if (scene) {
        const QVariantList named = scene->property("sceneWholeTexts").toList();
        for (const QVariant &name : named)
            wholeTexts << name.toString();
    }
    // The width only labels the findings; what is measured is the window at its present size, so
    // the caller resizes it beforehand.
    Walker walker(window, QStringLiteral("%1 | %2 | %3").arg(sceneName).arg(width).arg(language), wholeTexts);
    Clip clip;
    // The walk starts with the whole window as clip, full opacity and a null layer, which stands
    // for the page.
    clip.rect = QRectF(0, 0, window->width(), window->height());
    walker.walk(window->contentItem(), clip, 1.0, nullptr);
    return walker.finish(scene);
}

// Reads one entry per line: five patterns and a reason, separated by '|'. It stops at the first
// malformed line and names it in the error.
bool LayoutAllowList::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QTextStream in(&file);
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Counted before blank lines and '#' comments are skipped, so the number in an error is
        // the line's real place in the file.
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QStringList fields = line.split(QLatin1Char('|'));
        for (QString &field : fields)
            field = field.trimmed();
        // An entry without a reason is refused, even when its five patterns are complete.
        if (fields.size() < 6 || fields.last().isEmpty()) {
            *error = QStringLiteral("%1:%2: five fields and a reason expected").arg(path).arg(lineNumber);
            return false;
        }
        // Only the patterns are kept; the reason is for people reading the file. The split knows
        // no quoting, so a key that contains '|' has to be written with '*' in its place.
        m_entries.append({fields.mid(0, 5)});
    }
    return true;
}

// True when a single entry matches kind, scene, width, language and key together. The detail is
// not compared, so an entry still holds when the measured pixels change.
bool LayoutAllowList::allows(const QString &finding) const
{
    QStringList fields = finding.split(QStringLiteral(" | "));
    if (fields.size() < 5)
        return false;
    // A key may itself hold " | "; the detail is the last field.
    while (fields.size() > 6) {
        // Joins surplus pieces back onto the key: with the key "A | B" a finding splits into seven
        // fields, and one round restores field 4 and leaves six.
        fields[4] += QStringLiteral(" | ") + fields.at(5);
        fields.removeAt(5);
    }
    for (const Entry &entry : m_entries) {
        bool match = true;
        for (int i = 0; i < 5 && match; ++i) {
            // '*' matches any text, '/' included (the keys of overlaps hold one).
            QStringList pieces = entry.patterns.at(i).split(QLatin1Char('*'));
            // The pieces between the stars are escaped, so a dot or a bracket in a key stands for
            // itself.
            for (QString &piece : pieces)
                piece = QRegularExpression::escape(piece);
            // The anchors demand the whole field: "Save*" matches "Save all" but not "Do Save".
            const QRegularExpression pattern(QStringLiteral("\\A") + pieces.join(QStringLiteral(".*")) +
                                             QStringLiteral("\\z"));
            match = pattern.match(fields.at(i)).hasMatch();
        }
        if (match)
            return true;
    }
    return false;
}
