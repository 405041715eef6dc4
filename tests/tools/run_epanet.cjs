// Runs one EPANET input file through epanet-js (the module folder is the
// first argument, the file the second): opens it, solves the hydraulics and
// prints the report's "Error" lines; on success prints one JSON line with
// the reservoirs' outflow, the junctions' demand, the lowest junction
// pressure, the pump count and each node's head. Exits non-zero on any error. One process per
// file: a workspace reused after a failed file can crash.
const path = require("path");
const fs = require("fs");

async function main() {
  const [modules, file] = process.argv.slice(2);
  const { Workspace, Project, NodeType, NodeProperty, CountType, LinkType } = require(path.join(modules, "epanet-js"));
  const ws = new Workspace();
  await ws.loadModule();
  const model = new Project(ws);
  ws.writeFile("net.inp", fs.readFileSync(file));
  let failure = null;
  try {
    model.open("net.inp", "net.rpt", "");
    model.solveH();
  } catch (e) {
    failure = String(e && e.message ? e.message : e);
  }
  let report = "";
  try {
    report = ws.readFile("net.rpt");
  } catch (e) {
    report = "";
  }
  const errors = report.split(/\r?\n/).filter((l) => /Error/.test(l));
  if (failure) errors.push(failure);
  if (errors.length) {
    for (const l of errors) console.log(l);
    process.exit(1);
  }
  let outflow = 0;
  let demand = 0;
  let lowest = Infinity;
  const heads = {};
  const nodes = model.getCount(CountType.NodeCount);
  for (let i = 1; i <= nodes; ++i) {
    heads[model.getNodeId(i)] = model.getNodeValue(i, NodeProperty.Head);
    const type = model.getNodeType(i);
    const d = model.getNodeValue(i, NodeProperty.Demand);
    if (type === NodeType.Reservoir || type === NodeType.Tank) {
      outflow -= d;
    } else {
      demand += d;
      lowest = Math.min(lowest, model.getNodeValue(i, NodeProperty.Pressure));
    }
  }
  let pumps = 0;
  const links = model.getCount(CountType.LinkCount);
  for (let i = 1; i <= links; ++i) if (model.getLinkType(i) === LinkType.Pump) ++pumps;
  model.close();
  console.log(JSON.stringify({ nodes, links, outflow, demand, lowest, pumps, heads }));
}

main().catch((e) => {
  console.log("Error: " + e);
  process.exit(1);
});
