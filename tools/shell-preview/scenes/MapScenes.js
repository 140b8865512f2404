.pragma library

// A synthetic wavefront on the page's polar lattice (radius 0..60 in steps of 3, angle every
// 4 degrees), rows as the page writes them. Defocus and astigmatism make the LOA part; a coma
// lobe pointing to 90 degrees (counter-clockwise from +x, so "up" in the eye's frame) and a
// spherical term the HOA part. Returns { all, loa, hoa } row arrays and their maxima.
function surfaces() {
    const all = [], loa = [], hoa = []
    let maxAll = 0, maxLoa = 0, maxHoa = 0
    for (let r = 0; r <= 60; r += 3) {
        const rho = r / 60
        for (let a = 0; a < 360; a += 4) {
            const t = a * Math.PI / 180
            const low = 0.6 * (2 * rho * rho - 1) + 0.35 * rho * rho * Math.cos(2 * (t - 0.3))
            const high = 0.45 * (3 * rho * rho * rho - 2 * rho) * Math.sin(t) + 0.12 * (6 * Math.pow(rho, 4) - 6 * rho * rho + 1)
            const row = function(m) {
                return { "radius": String(r), "angle": String(a), "magnitude": Math.round(m * 100) / 100 }
            }
            all.push(row(low + high))
            loa.push(row(low))
            hoa.push(row(high))
            maxAll = Math.max(maxAll, Math.abs(low + high))
            maxLoa = Math.max(maxLoa, Math.abs(low))
            maxHoa = Math.max(maxHoa, Math.abs(high))
        }
    }
    return { "all": all, "loa": loa, "hoa": hoa, "maxAll": maxAll, "maxLoa": maxLoa, "maxHoa": maxHoa }
}

// A 21-term list: piston and tilts 0, then z3..z20.
const zernikeTerms = [0, 0, 0, -0.213, 1.084, 0.162, 0.031, -0.074, 0.052, 0.018, -0.012, 0.027, 0.061, -0.009, 0.015,
                      0, 0, 0, 0, 0, 0]
